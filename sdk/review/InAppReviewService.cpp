/*
 * Runs a store review in two routines: Request obtains permission to show one, and Launch shows it
 * or opens the store page instead. Launch waits while a request is pending, so StartReview may
 * follow Initialize at once. Both routines share answered_ and answerOk_, which the store's
 * callbacks set through the main-thread dispatcher.
 */
#include "sdk/review/InAppReviewService.h"

#include "engine/core/GameObject.h"
#include "sdk/adapters/StoreService.h"
#include "sdk/util/HBTMainThreadDispatcher.h"

namespace sdk {

InAppReviewService& InAppReviewService::Instance() {
    if (!s_instance) {
        engine::GameObject* go = engine::GameObject::Create("InAppReviewService");
        engine::DontDestroyOnLoad(go);
        s_instance = go->AddComponent<InAppReviewService>();
    }
    return *s_instance;
}

void InAppReviewService::OnDestroy() {
    if (s_instance == this) s_instance = nullptr;
}

void InAppReviewService::Initialize() {
    StartCoroutine(Request());
}

void InAppReviewService::StartReview() {
    StartCoroutine(Launch());
}

void InAppReviewService::Answer(bool ok) {
    answerOk_ = ok;
    answered_ = true;
}

engine::Routine InAppReviewService::Request() {
    requesting_ = true;
    // Cleared before the store is asked, since a true left from an earlier flow would end the wait
    // below at once.
    answered_ = false;
    // The answer comes later, from another thread: it finds the service gone if its scene object
    // was destroyed meanwhile.
    engine::Ref<InAppReviewService> self(this);
    StoreService::Current().RequestReviewFlow([self](bool ok) {
        HBTMainThreadDispatcher::Post([self, ok] {
            if (InAppReviewService* s = self.Get()) s->Answer(ok);
        });
    });
    co_await engine::WaitUntil([this] { return answered_; });
    hasReviewInfo_ = answerOk_;
    requesting_ = false;
}

engine::Routine InAppReviewService::Launch() {
    co_await engine::WaitWhile([this] { return requesting_; });
    // This is also the path when Initialize was never called: nothing is pending, so the wait ends
    // and the store page opens.
    if (!hasReviewInfo_) {
        StoreService::Current().OpenStorePage();
        co_return;
    }
    answered_ = false;
    engine::Ref<InAppReviewService> self(this);
    StoreService::Current().LaunchReviewFlow([self](bool ok) {
        HBTMainThreadDispatcher::Post([self, ok] {
            if (InAppReviewService* s = self.Get()) s->Answer(ok);
        });
    });
    co_await engine::WaitUntil([this] { return answered_; });
    if (!answerOk_) StoreService::Current().OpenStorePage();
    // A prepared review serves one launch; without another Initialize the next StartReview opens
    // the store page.
    hasReviewInfo_ = false;
}

}  // namespace sdk
