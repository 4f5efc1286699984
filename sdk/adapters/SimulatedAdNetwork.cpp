/*
 * Simulates an ad network whose time advances only through Update. Load, ShowBanner and Show set
 * up countdowns and state; Update runs the countdowns, rolls for failures and fill, and ends
 * overlays. Events and most answers to callers are not called directly but queued in outbox_,
 * which Update hands over as one batch at its end. The worker thread runs that batch while Update
 * waits, so the callbacks come at a fixed point of the frame, in queue order.
 */
#include "sdk/adapters/SimulatedAdNetwork.h"

#include <algorithm>
#include <new>

#include "engine/platform/Application.h"
#include "engine/platform/Platform.h"

namespace sdk {

using Type = AdNetworkEvent::Type;

namespace {

// Networks alive in this process, for the restart after a fork. The list has no lock, so networks
// must not be created or destroyed on several threads at once.
std::vector<SimulatedAdNetwork*>& LiveNetworks() {
    static std::vector<SimulatedAdNetwork*> live;
    return live;
}

}  // namespace

// The seed is read from config_ because the parameter has already been moved from; this relies on
// config_ being declared before rng_.
SimulatedAdNetwork::SimulatedAdNetwork(Config config) : config_(std::move(config)), rng_(config_.seed) {
    loads_.reserve(8);
    outbox_.reserve(16);
    // Without threads the callbacks are delivered inline, which is the order the worker keeps too.
    if (engine::Platform::HasThreads()) worker_ = std::thread([this] { WorkerLoop(); });
    LiveNetworks().push_back(this);
}

void SimulatedAdNetwork::RestartWorkersAfterFork(bool threads) {
    for (SimulatedAdNetwork* n : LiveNetworks()) {
        // The handle names a thread this process does not have: park it, never join it.
        static std::vector<std::thread*> parked;
        // Destroying a joinable std::thread ends the process, so the handle is moved to the heap
        // and left there. The move also leaves worker_ not joinable, which makes Deliver run
        // callbacks inline when no new thread is started.
        parked.push_back(new std::thread(std::move(n->worker_)));
        // The dead worker was waiting on these; start them over rather than inherit its waiter.
        new (&n->workerMutex_) std::mutex();
        new (&n->workerCv_) std::condition_variable();
        new (&n->mutex_) std::mutex();
        if (threads) n->worker_ = std::thread([n] { n->WorkerLoop(); });
    }
}

SimulatedAdNetwork::~SimulatedAdNetwork() {
    auto& live = LiveNetworks();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    {
        // The flag is set under the lock so that the worker cannot miss it between testing its
        // condition and going to sleep.
        std::lock_guard lock(workerMutex_);
        stop_ = true;
    }
    workerCv_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void SimulatedAdNetwork::WorkerLoop() {
    std::unique_lock lock(workerMutex_);
    while (true) {
        workerCv_.wait(lock, [this] { return stop_ || !workerQueue_.empty(); });
        // A stop request ends the loop only when the queue is empty, so batches already handed
        // over still run.
        if (workerQueue_.empty()) return;
        auto fn = std::move(workerQueue_.front());
        workerQueue_.pop_front();
        // The callbacks run without the lock, and the count drops only afterwards, so Deliver
        // wakes when they have finished and not when they were merely taken.
        lock.unlock();
        fn();
        lock.lock();
        --pendingBatches_;
        workerCv_.notify_all();
    }
}

// Hands the callbacks to the worker thread and waits until they were delivered, so the frame in
// which they reach the main-thread queue does not depend on thread scheduling.
void SimulatedAdNetwork::Deliver(std::vector<std::function<void()>> batch) {
    // A callback must not call Update: on the worker, a nested Deliver would wait for a batch that
    // cannot finish until that callback returns.
    if (batch.empty()) return;
    if (!worker_.joinable()) {
        for (auto& fn : batch) fn();
        return;
    }
    std::unique_lock lock(workerMutex_);
    ++pendingBatches_;
    workerQueue_.push_back([b = std::move(batch)] {
        for (auto& fn : b) fn();
    });
    workerCv_.notify_all();
    workerCv_.wait(lock, [this] { return pendingBatches_ == 0; });
}

// Gives a number from 0 up to but not including 1, so "Roll() < rate" never holds for rate 0 and
// always holds for rate 1. Each call advances the seeded generator, so adding, removing or
// reordering rolls changes what a given seed produces.
double SimulatedAdNetwork::Roll() {
    return std::uniform_real_distribution<double>(0.0, 1.0)(rng_);
}

// Only queues the event, so it may be called with mutex_ held. The handler is looked up at
// delivery: one set after the event was queued but before Update still receives it.
void SimulatedAdNetwork::Emit(AdNetworkEvent e) {
    if (e.network.empty()) e.network = config_.name;
    outbox_.push_back([this, e = std::move(e)] {
        if (handler_) handler_(e);
    });
}

void SimulatedAdNetwork::Initialize(std::function<void(bool)> done) {
    outbox_.push_back([done = std::move(done)] { done(true); });
}

void SimulatedAdNetwork::SetEventHandler(std::function<void(const AdNetworkEvent&)> handler) {
    handler_ = std::move(handler);
}

void SimulatedAdNetwork::Load(AdFormat format, const std::string& unitId) {
    for (auto& l : loads_)
        if (l.format == format) return;  // one load per format at a time
    loads_.push_back({format, unitId, config_.loadLatency});
}

// Takes mutex_, as do LoadedValue and Overlay, so none of them may be called from code here that
// already holds it.
bool SimulatedAdNetwork::IsReady(AdFormat format) const {
    std::lock_guard lock(mutex_);
    return ready_.count(format) > 0;
}

double SimulatedAdNetwork::LoadedValue(AdFormat format) const {
    std::lock_guard lock(mutex_);
    auto it = ready_.find(format);
    return it == ready_.end() ? 0 : it->second;
}

void SimulatedAdNetwork::Show(AdFormat format, const std::string& placement) {
    std::lock_guard lock(mutex_);
    auto it = ready_.find(format);
    // The roll comes last, so it is spent only when no overlay is up and an ad is loaded. A
    // refusal also uses up the loaded ad, and the format must be loaded again.
    if (overlay_.active || it == ready_.end() || Roll() < config_.displayFailureRate) {
        if (it != ready_.end()) ready_.erase(it);
        Emit({Type::DisplayFailed, format, "", overlay_.active ? "another ad is showing" : "not ready"});
        return;
    }
    // The value was fixed when the ad loaded, so a later change through config() does not alter
    // this impression's revenue.
    const double value = it->second;
    ready_.erase(it);
    overlay_.active = true;
    overlay_.consentForm = false;
    overlay_.format = format;
    overlay_.network = config_.name;
    overlayUnit_ = readyUnit_[format];
    overlay_.placement = placement;
    overlay_.remainingSeconds = format == AdFormat::Rewarded || format == AdFormat::RewardedInterstitial
                                    ? config_.rewardedSeconds
                                : format == AdFormat::AppOpen ? config_.appOpenSeconds
                                                              : config_.interstitialSeconds;
    overlayRewardable_ = format == AdFormat::Rewarded || format == AdFormat::RewardedInterstitial;
    overlay_.totalSeconds = overlay_.remainingSeconds;
    overlay_.rewarded = overlayRewardable_;
    overlay_.closableAfterSeconds = overlayRewardable_            ? 0
                                    : format == AdFormat::AppOpen ? config_.appOpenClosableAfter
                                                                  : config_.interstitialClosableAfter;
    AdNetworkEvent shown{Type::Displayed, format};
    shown.placement = placement;
    shown.unitId = overlayUnit_;
    Emit(shown);
    AdNetworkEvent paid{Type::Paid, format};
    paid.revenue = value;
    paid.placement = placement;
    paid.unitId = overlayUnit_;
    Emit(paid);
}

void SimulatedAdNetwork::CloseOverlayEarly() {
    std::lock_guard lock(mutex_);
    if (!overlay_.active || overlay_.consentForm) return;
    // A negative limit forbids early closing. With a total of 5 seconds and a limit of 3, closing
    // is refused while 2.5 seconds remain (2.5 elapsed) and accepted when 2 remain.
    if (overlay_.closableAfterSeconds < 0 ||
        overlay_.totalSeconds - overlay_.remainingSeconds < overlay_.closableAfterSeconds)
        return;
    // Only Closed is sent here; the reward is given solely by the countdown in Update.
    overlay_.active = false;
    AdNetworkEvent closed{Type::Closed, overlay_.format};
    closed.placement = overlay_.placement;
    Emit(closed);
}

void SimulatedAdNetwork::ClickOverlay() {
    std::lock_guard lock(mutex_);
    if (overlay_.active && !overlay_.consentForm) Emit({Type::Clicked, overlay_.format});
}

void SimulatedAdNetwork::ShowBanner(AdFormat format, const std::string& unitId, BannerPosition position, bool,
                                    std::optional<PixelPosition>) {
    Banner& b = banners_[format];
    b.shown = true;
    b.position = position;
    // A repeated call while a load is running or done changes only visibility and position; the
    // unit id stays that of the first load.
    if (!b.loaded && b.loadRemaining <= 0) {
        b.unitId = unitId;
        // Zero means that no load is running, so a zero latency is replaced by a tiny positive one
        // that the next Update with a larger step finishes.
        b.loadRemaining = config_.loadLatency > 0 ? config_.loadLatency : 0.0001f;
    }
}

void SimulatedAdNetwork::HideBanner(AdFormat format) {
    banners_[format].shown = false;
}

void SimulatedAdNetwork::DestroyBanner(AdFormat format) {
    banners_.erase(format);
}

bool SimulatedAdNetwork::IsBannerShown(AdFormat format) const {
    auto it = banners_.find(format);
    return it != banners_.end() && it->second.shown && it->second.loaded;
}

// Full-screen formats share one overlay, so the format asked for is not compared: the answer is
// the unit shown last, even after it closed. Banner formats each keep their own.
std::string SimulatedAdNetwork::ShownUnitId(AdFormat format) const {
    if (format != AdFormat::Banner && format != AdFormat::Mrec && format != AdFormat::NativeOverlay) {
        std::lock_guard lock(mutex_);
        return overlayUnit_;
    }
    auto it = banners_.find(format);
    return it == banners_.end() ? std::string() : it->second.unitId;
}

void SimulatedAdNetwork::RequestConsentInfo(std::function<void(bool, std::string)> done) {
    outbox_.push_back([done = std::move(done), required = config_.consentRequired] { done(required, ""); });
}

void SimulatedAdNetwork::ShowConsentForm(std::function<void(std::string)> done) {
    std::lock_guard lock(mutex_);
    consentDone_ = std::move(done);
    consentRemaining_ = config_.consentSeconds;
    overlay_ = {};
    overlay_.active = true;
    overlay_.consentForm = true;
    overlay_.network = config_.name;
    overlay_.remainingSeconds = consentRemaining_;
    overlay_.totalSeconds = consentRemaining_;
}

// Clearing overlay_.active also stops the countdown in Update, so the form is answered once, by
// whichever comes first.
void SimulatedAdNetwork::AnswerConsent() {
    std::lock_guard lock(mutex_);
    if (!overlay_.active || !overlay_.consentForm) return;
    overlay_.active = false;
    if (consentDone_) outbox_.push_back([done = std::move(consentDone_)] { done(""); });
    // A moved-from std::function has no specified content, so it is emptied explicitly.
    consentDone_ = nullptr;
}

AdOverlayState SimulatedAdNetwork::Overlay() const {
    std::lock_guard lock(mutex_);
    return overlay_;
}

void SimulatedAdNetwork::Update(float dt) {
    for (size_t i = 0; i < loads_.size();) {
        PendingLoad& l = loads_[i];
        l.remaining -= dt;
        // A latency of 1.5 with steps of 0.5 ends on the third update, when exactly 0 remains. A
        // finished entry is erased and the index stays put, because the next entry has moved into
        // its place.
        if (l.remaining > 0) {
            ++i;
            continue;
        }
        const AdFormat format = l.format;
        // The id is moved out before the erase, which invalidates the reference l.
        std::string unitId = std::move(l.unitId);
        loads_.erase(loads_.begin() + static_cast<std::ptrdiff_t>(i));
        if (!engine::Application::internetReachable()) {
            Emit({Type::LoadFailed, format, "", "no network"});
        } else if (Roll() < config_.loadFailureRate) {
            // The two rates are rolled separately, so fillRate applies only to loads that did not
            // fail: with 0.9, a second roll of 0.95 gives no fill.
            Emit({Type::LoadFailed, format, "", "network error"});
        } else if (Roll() >= config_.fillRate) {
            Emit({Type::LoadFailed, format, "", "no fill"});
        } else {
            {
                std::lock_guard lock(mutex_);
                ready_[format] = config_.revenuePerImpression;
                readyUnit_[format] = unitId;
            }
            AdNetworkEvent loaded{Type::Loaded, format};
            loaded.unitId = std::move(unitId);
            Emit(loaded);
        }
    }
    for (auto& [format, b] : banners_) {
        if (b.loaded || b.loadRemaining <= 0) continue;
        b.loadRemaining -= dt;
        if (b.loadRemaining > 0) continue;
        // Back to the idle value, so after a failure the next ShowBanner starts a new load.
        b.loadRemaining = 0;
        if (!engine::Application::internetReachable() || Roll() < config_.loadFailureRate ||
            Roll() >= config_.fillRate) {
            Emit({Type::LoadFailed, format, "", "no fill"});
            continue;
        }
        b.loaded = true;
        Emit({Type::Loaded, format});
        // A banner hidden while it was loading becomes loaded without reporting an impression or
        // revenue at this point.
        if (b.shown) {
            AdNetworkEvent shown{Type::Displayed, format};
            shown.unitId = b.unitId;
            Emit(shown);
            AdNetworkEvent paid{Type::Paid, format};
            paid.revenue = config_.revenuePerImpression;
            paid.unitId = b.unitId;
            Emit(paid);
        }
    }
    {
        std::lock_guard lock(mutex_);
        if (overlay_.active) {
            overlay_.remainingSeconds -= dt;
            if (overlay_.remainingSeconds <= 0) {
                overlay_.active = false;
                if (overlay_.consentForm) {
                    if (consentDone_) outbox_.push_back([done = std::move(consentDone_)] { done(""); });
                    consentDone_ = nullptr;
                } else {
                    // The reward is queued before Closed, so a handler already knows of it when
                    // the ad closes.
                    if (overlayRewardable_) Emit({Type::RewardEarned, overlay_.format});
                    AdNetworkEvent closed{Type::Closed, overlay_.format};
                    closed.placement = overlay_.placement;
                    Emit(closed);
                }
            }
        }
    }
    // Delivery happens after mutex_ is released, so callbacks may call Show or IsReady. The queue
    // is swapped out first: what a callback adds lands in the new outbox_ and goes out with the
    // next Update.
    if (!outbox_.empty()) {
        std::vector<std::function<void()>> batch;
        batch.swap(outbox_);
        outbox_.reserve(16);
        Deliver(std::move(batch));
    }
}

}  // namespace sdk
