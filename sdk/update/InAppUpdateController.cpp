/*
 * Compares the running version with the latest one known and, if it is older, asks the store
 * whether an update can be had. Awake starts that check and Start begins the update routine, which
 * waits on loading until the check has ended. StartUpdate runs the same routine again with the
 * result already found. OnAppNotUpdated fires when no update is available or the update flow has
 * come back.
 */
#include "sdk/update/InAppUpdateController.h"

#include <memory>
#include <vector>

#include "engine/platform/Application.h"
#include "sdk/adapters/StoreService.h"
#include "sdk/analytics/CloudServiceManager.h"
#include "sdk/data/HBTData.h"
#include "sdk/util/HBTMainThreadDispatcher.h"
#include "sdk/util/HDebug.h"

namespace sdk {
namespace {

std::vector<long long> Parts(const std::string& v) {
    std::vector<long long> out;
    size_t i = 0;
    // The condition is <= so that the part after the last dot is counted even when empty: "1."
    // gives 1, 0 and an empty text gives a single 0.
    while (i <= v.size()) {
        size_t dot = v.find('.', i);
        if (dot == std::string::npos) dot = v.size();
        long long n = 0;
        // Reading stops at the first character that is not a digit, so "1.2b.3" gives 1, 2, 3.
        for (size_t k = i; k < dot && v[k] >= '0' && v[k] <= '9'; ++k) n = n * 10 + (v[k] - '0');
        out.push_back(n);
        i = dot + 1;
    }
    return out;
}

}  // namespace

int InAppUpdateController::CompareVersions(const std::string& a, const std::string& b) {
    const auto pa = Parts(a), pb = Parts(b);
    for (size_t i = 0; i < std::max(pa.size(), pb.size()); ++i) {
        // The shorter list is padded with zeros, so 1.2 equals 1.2.0.
        const long long x = i < pa.size() ? pa[i] : 0, y = i < pb.size() ? pb[i] : 0;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

void InAppUpdateController::Awake() {
    s_instance = this;
    StartCoroutine(Check());
}

void InAppUpdateController::Start() {
    StartCoroutine(RunUpdate());
}

void InAppUpdateController::OnDestroy() {
    if (s_instance == this) s_instance = nullptr;
}

void InAppUpdateController::StartUpdate() {
    StartCoroutine(RunUpdate());
}

engine::Routine InAppUpdateController::Check() {
    loading = true;
    // A failed fetch ends the wait too; the comparison then runs with whatever
    // HBTData::LatestVersion returns.
    CloudServiceManager& cloud = CloudServiceManager::Instance();
    while (!cloud.IsRemoteConfigFetched() && !cloud.IsRemoteConfigFetchError()) co_await engine::NextFrame{};
    if (CompareVersions(engine::Application::version(), HBTData::LatestVersion()) < 0) {
        storeAnswered_ = false;
        bool ok = false, available = false;
        // The callback shares ownership of the pair, as it runs after this call has returned. It
        // fills the pair before setting storeAnswered_, so the wait cannot end with the answer
        // still unset.
        auto result = std::make_shared<std::pair<bool, bool>>();
        StoreService::Current().RequestUpdateInfo([this, result](bool o, bool a) {
            HBTMainThreadDispatcher::Post([this, result, o, a] {
                *result = {o, a};
                storeAnswered_ = true;
            });
        });
        co_await engine::WaitUntil([this] { return storeAnswered_; });
        ok = result->first;
        available = result->second;
        // Both flags are needed: the request succeeded and the store has an update.
        if (ok && available) isUpdateAvailable = true;
    }
    loading = false;
}

engine::Routine InAppUpdateController::RunUpdate() {
    // Holds the update back until Check has settled isUpdateAvailable.
    co_await engine::WaitWhile([this] { return loading; });
    if (isUpdateAvailable) {
        updateEnded_ = false;
        StoreService::Current().StartImmediateUpdate(
            [this](bool) { HBTMainThreadDispatcher::Post([this] { updateEnded_ = true; }); });
        co_await engine::WaitUntil([this] { return updateEnded_; });
        HDebug::LogError("There's an error while self update app");
    }
    OnAppNotUpdated.Invoke();
}

}  // namespace sdk
