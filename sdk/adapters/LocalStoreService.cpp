/*
 * Holds the process-wide store service and its desktop default, which answers each request at once
 * on the caller's thread. Current creates the default on first use unless SetCurrent has installed
 * another.
 */
#include "sdk/adapters/LocalStoreService.h"

#include <mutex>

#include "engine/platform/Application.h"

namespace sdk {
namespace {

std::mutex g_mutex;
std::unique_ptr<StoreService> g_store;

}  // namespace

StoreService& StoreService::Current() {
    std::lock_guard lock(g_mutex);
    if (!g_store) g_store = std::make_unique<LocalStoreService>();
    return *g_store;
}

// Replacing the store destroys the previous one, so references obtained from Current before this
// call become invalid. Passing null makes the next Current create the default again.
void StoreService::SetCurrent(std::unique_ptr<StoreService> store) {
    std::lock_guard lock(g_mutex);
    g_store = std::move(store);
}

void LocalStoreService::RequestUpdateInfo(std::function<void(bool, bool)> done) {
    done(true, true);
}

void LocalStoreService::StartImmediateUpdate(std::function<void(bool)> done) {
    OpenStorePage();
    done(true);  // the app keeps running: the update did not happen in place
}

void LocalStoreService::RequestReviewFlow(std::function<void(bool)> done) {
    done(false);
}
void LocalStoreService::LaunchReviewFlow(std::function<void(bool)> done) {
    done(false);
}

void LocalStoreService::OpenStorePage() {
    engine::Application::OpenURL("market://details?id=" + engine::Application::identifier());
}

}  // namespace sdk
