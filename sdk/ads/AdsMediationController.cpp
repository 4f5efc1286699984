/*
 * Chooses between two ad adapters for each request and keeps the requester's callback until the ad
 * is over. Interstitials and rewarded videos prefer the primary and use the backup to fill gaps,
 * while app-open ads, the consent form and native overlays go through the backup alone. Reports
 * from both adapters enter at OnAdEvent, which updates the state of the format, schedules retries,
 * loads the next ad and answers the requester. A static flag and the stored callbacks together
 * keep full-screen ads to one at a time. Banners, medium rectangles and native overlays use stacks
 * of requests, and each push, pop or clear applies the top entry again.
 */
#include "sdk/ads/AdsMediationController.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/platform/Application.h"
#include "sdk/adapters/AdNetwork.h"
#include "sdk/adapters/SimulatedAdNetwork.h"
#include "sdk/ads/impl/BackupAdsMediation.h"
#include "sdk/ads/impl/PrimaryAdsMediation.h"
#include "sdk/analytics/CloudServiceManager.h"
#include "sdk/config/HarbitonSDK.h"
#include "sdk/data/HBTData.h"
#include "sdk/util/HBTMainThreadDispatcher.h"
#include "sdk/util/HDebug.h"
#include "sdk/util/SdkClock.h"

namespace sdk {
namespace {

using Type = AdNetworkEvent::Type;

// A local static is created on first use, so a factory can be installed before any controller
// exists. It is read in Awake alone; setting it later has no effect on a controller already
// running.
AdsMediationController::AdapterFactory& Factory() {
    static AdsMediationController::AdapterFactory f;
    return f;
}

void DefaultAdapters(std::unique_ptr<BaseAdsMediation>& primary, std::unique_ptr<BaseAdsMediation>& backup) {
    SimulatedAdNetwork::Config p;
    p.name = "sim_mediation";
    p.seed = engine::Random::DerivedSeed(11);
    SimulatedAdNetwork::Config b;
    b.name = "sim_backup";
    b.fillRate = 0.8;
    b.consentRequired = true;  // the simulated user answers the form after a second
    b.seed = engine::Random::DerivedSeed(23);
    primary = std::make_unique<PrimaryAdsMediation>(std::make_unique<SimulatedAdNetwork>(p));
    backup = std::make_unique<BackupAdsMediation>(std::make_unique<SimulatedAdNetwork>(b));
}

}  // namespace

// Defined in this file because destroying the owned adapters needs their complete type, which is
// included here.
AdsMediationController::AdsMediationController() = default;
AdsMediationController::~AdsMediationController() = default;

void AdsMediationController::SetAdapterFactory(AdapterFactory factory) {
    Factory() = std::move(factory);
}

int64_t AdsMediationController::NowMs() {
    return SdkClock::NowUnixMillis();
}

// After ResetStatics the stored time is 0, so this returns the whole time since the Unix epoch,
// and a check for a minimum gap between ads passes.
int64_t AdsMediationController::MillisecondsFromLastFullscreenAdsShown() {
    return NowMs() - s_lastFullscreenAdsShown;
}

// These values are static and outlive a controller, so destroying and recreating one does not
// reset them.
void AdsMediationController::ResetStatics() {
    s_isFullScreenAdsShowing = false;
    s_lastFullscreenAdsShown = 0;
}

// Doubles with each failure and stops growing at the fifth: 2, 4, 8, 16, then 32 seconds from
// there on. An attempt below 1 gives 1 second.
double AdsMediationController::PrimaryRetryDelay(int attempt) {
    if (attempt < 1) return 1;
    return std::pow(2.0, std::min(attempt, 5));
}

// Grows faster than the primary's delay but is capped sooner: 5, 25, then 125 seconds from the
// third failure on.
double AdsMediationController::BackupRetryDelay(int attempt) {
    if (attempt < 1) return 1;
    return std::pow(5.0, std::min(attempt, 3));
}

// Anything but the first two formats maps to APP_OPEN; OnAdEvent passes only interstitial and
// rewarded events to the handler that uses this.
AdsMediationController::Fullscreen AdsMediationController::FormatOf(AdFormat f) {
    return f == AdFormat::Interstitial ? INTERSTITIAL : f == AdFormat::Rewarded ? REWARDED : APP_OPEN;
}

// A missing adapter counts as having nothing available, so callers can pass their pointers
// unchecked.
bool AdsMediationController::Available(const BaseAdsMediation* m, Fullscreen f) {
    if (!m) return false;
    switch (f) {
        case INTERSTITIAL:
            return m->IsInterstitialAvailable();
        case REWARDED:
            return m->IsRewardedAdsAvailable();
        default:
            return m->IsAoaAvailable();
    }
}

const char* AdsMediationController::Name(Fullscreen f) {
    switch (f) {
        case INTERSTITIAL:
            return "interstitial";
        case REWARDED:
            return "rewarded video";
        default:
            return "app-open ad";
    }
}

void AdsMediationController::Awake() {
    s_instance = this;
    mainThread = std::this_thread::get_id();
    if (Factory())
        Factory()(adsMediation, backupMediation);
    else
        DefaultAdapters(adsMediation, backupMediation);
    // The adapters deliver their reports on the main thread already.
    if (adsMediation) {
        // The listener is attached before Init so that a report made during Init is not lost. The
        // fixed flag records which adapter spoke, because the event names just the source that
        // filled the request.
        adsMediation->OnAdEvent.AddListener(this, [this](const AdNetworkEvent& e) { OnAdEvent(e, false); });
        adsMediation->Init();
    }
    if (backupMediation) {
        backupMediation->OnAdEvent.AddListener(this, [this](const AdNetworkEvent& e) { OnAdEvent(e, true); });
        backupMediation->Init();
    }
}

void AdsMediationController::Start() {
    mainThread = std::this_thread::get_id();
    StartCoroutine(AvailabilityCheck());
}

void AdsMediationController::OnDestroy() {
    // Gives up a claim made through this controller before it goes, since the static flag would
    // otherwise stay set and block a later controller's ads.
    ReleaseFullscreen();
    // Cleared only if it still points here, so a controller that has since taken over stays
    // registered.
    if (s_instance == this) s_instance = nullptr;
    adsMediation.reset();
    backupMediation.reset();
}

void AdsMediationController::Update() {
    // Unscaled time keeps the adapters running while the app holds its game time for an ad.
    const float dt = engine::Time::unscaledDeltaTime();
    if (adsMediation) adsMediation->Update(dt);
    if (backupMediation) backupMediation->Update(dt);
}

// For the network's own callbacks (the consent step), which may come from its threads.
void AdsMediationController::Dispatch(std::function<void()> fn) {
    // On the main thread the function runs before Dispatch returns; from another thread it is
    // queued and runs later. Callers must work with either order.
    if (std::this_thread::get_id() == mainThread) {
        fn();
        return;
    }
    HBTMainThreadDispatcher::Post(std::move(fn));
}

// Checks the primary first, as CurrentOverlay does, so close, click and consent answers reach the
// network whose overlay is being drawn.
AdNetwork* AdsMediationController::OverlayNetwork() const {
    for (BaseAdsMediation* m : {adsMediation.get(), backupMediation.get()})
        if (m && m->Network() && m->Network()->Overlay().active) return m->Network();
    return nullptr;
}

void AdsMediationController::CloseOverlay() {
    if (AdNetwork* n = OverlayNetwork()) n->CloseOverlay();
}

void AdsMediationController::ClickOverlay() {
    if (AdNetwork* n = OverlayNetwork()) n->ClickOverlay();
}

void AdsMediationController::AnswerConsent() {
    if (AdNetwork* n = OverlayNetwork()) n->AnswerConsent();
}

bool AdsMediationController::IsFullscreenBusy() const {
    // An active overlay counts even without the flag, which covers the consent form. A stored
    // callback counts too: Show leaves the flag clear when its source has nothing ready, yet that
    // requester is still waiting for an answer.
    if (s_isFullScreenAdsShowing || OverlayNetwork() != nullptr) return true;
    for (const FullscreenState& f : fullscreen_)
        if (f.finished) return true;
    return false;
}

// A second request would overwrite the first one's callback; it is answered "not shown" instead.
bool AdsMediationController::RefuseWhileBusy(const char* format, const std::string& placement) {
    if (!IsFullscreenBusy()) return false;
    HDebug::LogWarning(std::string("ads: ") + format + " for \"" + placement +
                       "\" refused: another full-screen ad is showing");
    return true;
}

// Lets other full-screen content take the same slot as the network ads. On false the caller must
// not show anything; on true it must call ReleaseFullscreen when done, or later ads are refused.
bool AdsMediationController::ClaimFullscreen(const char* what, const std::string& placement) {
    if (RefuseWhileBusy(what, placement)) return false;
    s_isFullScreenAdsShowing = true;
    ownFullscreen_ = true;
    return true;
}

void AdsMediationController::ReleaseFullscreen() {
    // Without a claim of its own this does nothing, so a stray call cannot clear the flag of a
    // network ad that is showing. A real release also stamps the time, so claimed content counts
    // towards the gap between full-screen ads.
    if (!ownFullscreen_) return;
    ownFullscreen_ = false;
    s_isFullScreenAdsShowing = false;
    s_lastFullscreenAdsShown = NowMs();
}

AdOverlayState AdsMediationController::CurrentOverlay() const {
    // The primary's overlay wins if both are active; otherwise the backup's state is returned as
    // it is, active or not.
    if (adsMediation && adsMediation->Network()) {
        AdOverlayState s = adsMediation->Network()->Overlay();
        if (s.active) return s;
    }
    if (backupMediation && backupMediation->Network()) return backupMediation->Network()->Overlay();
    return {};
}

// Adapter reports.

void AdsMediationController::OnAdEvent(const AdNetworkEvent& e, bool fromBackup) {
    switch (e.format) {
        case AdFormat::Interstitial:
        case AdFormat::Rewarded:
            OnFullscreenEvent(e, fromBackup);
            break;
        case AdFormat::AppOpen:
            // App-open ads are loaded and shown through the backup, so such reports from the
            // primary are ignored.
            if (fromBackup) OnAoaEvent(e);
            break;
        case AdFormat::Banner:
            OnBannerEvent(e, fromBackup);
            break;
        default:
            break;
    }
}

void AdsMediationController::OnAoaEvent(const AdNetworkEvent& e) {
    FullscreenState& s = fullscreen_[APP_OPEN];
    if (e.type == Type::Loaded) {
        loadedAoaNetwork_ = e.network;
        s.retryAttempt = 0;
        lastAoaLoadFailed_ = false;
    } else if (e.type == Type::LoadFailed) {
        lastAoaLoadFailed_ = true;
        loadedAoaNetwork_ = "none";
        ++s.retryAttempt;
        // The counter has already been raised, so the first failure waits 5 seconds and the second
        // 25. A successful load sets it back to 0.
        RetryLater(BackupRetryDelay(s.retryAttempt), APP_OPEN);
    } else if (e.type == Type::Closed || e.type == Type::DisplayFailed) {
        // Stamped before the requester is answered, so a callback that checks the time since the
        // last ad sees this one.
        s_lastFullscreenAdsShown = NowMs();
        loadedAoaNetwork_ = "none";
        Finish(APP_OPEN, e.type == Type::Closed);
        LoadAoa();
    }
}

void AdsMediationController::OnBannerEvent(const AdNetworkEvent& e, bool fromBackup) {
    if (e.type == Type::Loaded) {
        // Starts the hold period that ShowBannerAt measures before it tries the second network
        // again.
        bannerLoadedAtMs_ = NowMs();
    } else if (e.type == Type::LoadFailed && !fromBackup) {
        HDebug::LogWarning("banner load failed: " + e.error);
    } else if (e.type == Type::LoadFailed && bannerMediation_ == backupMediation.get() &&
               HBTData::CollapsibleBannerFallbackEnabled() && engine::Application::internetReachable()) {
        // The second network's collapsible banner failed: fall back to the mediation's.
        backupMediation->DestroyBanner();
        // Switches the source before UpdateBanner runs, so the new request goes to the mediation.
        // It is shown only if the top of the stack still asks for a banner.
        bannerMediation_ = adsMediation.get();
        // 0 means that no banner of the new source has loaded yet; the backup's older load time
        // must not count towards the mediation's hold period.
        bannerLoadedAtMs_ = 0;
        UpdateBanner();
    }
}

void AdsMediationController::OnFullscreenEvent(const AdNetworkEvent& e, bool fromBackup) {
    const Fullscreen f = FormatOf(e.format);
    FullscreenState& s = fullscreen_[f];
    switch (e.type) {
        case Type::Loaded:
            if (fromBackup) {
                s.backupLoading = false;
            } else {
                // Only the primary's success resets the backoff. A fill from the backup leaves the
                // counter alone, because the primary is still failing.
                s.retryAttempt = 0;
                s.loading = false;
            }
            if (f == REWARDED) OnRewardedReady.Invoke();
            break;
        case Type::LoadFailed:
            if (fromBackup) {
                // No retry is scheduled for the backup; it gets its next chance when the primary
                // fails again.
                s.backupLoading = false;
                break;
            }
            s.loading = false;
            ++s.retryAttempt;
            // Uses the counter after the increment: the first failure waits 2 seconds, the second
            // 4.
            RetryLater(PrimaryRetryDelay(s.retryAttempt), f);
            // While the mediation retries, the second network tries to fill the gap.
            LoadBackupFullscreen(f);
            break;
        case Type::RewardEarned:
            // The reward is just noted here. The requester is answered after the ad has closed, by
            // FinishRewarded.
            if (f == REWARDED) gotRewarded = true;
            break;
        case Type::Closed:
            s_lastFullscreenAdsShown = NowMs();
            if (f == REWARDED)
                StartCoroutine(FinishRewardedNextFrame());
            else
                Finish(f, true);
            // The next ad is requested as soon as this one closes. For an interstitial the
            // requester has been answered by then; for a rewarded video the answer comes a frame
            // later.
            Load(f);
            break;
        case Type::DisplayFailed:
            s_lastFullscreenAdsShown = NowMs();
            FailToShow(f);
            Load(f);
            break;
        default:
            break;
    }
}

void AdsMediationController::LoadBackupFullscreen(Fullscreen f) {
    if (!backupMediation || !HBTData::BackupFullscreenEnabled()) return;
    FullscreenState& s = fullscreen_[f];
    // Skips the request if one is already running or the backup already holds an ad, so repeated
    // primary failures do not pile up loads.
    if (s.backupLoading || Available(backupMediation.get(), f)) return;
    // Set before the call, because a report that arrives during the load clears it and must have
    // the last word.
    s.backupLoading = true;
    if (f == INTERSTITIAL)
        backupMediation->LoadInterstitial();
    else
        backupMediation->LoadRewardedAds();
}

void AdsMediationController::RetryLater(double seconds, Fullscreen f) {
    StartCoroutine(RetryRoutine(seconds, f));
}

engine::Routine AdsMediationController::RetryRoutine(double seconds, Fullscreen f) {
    // Waits in real time, so a retry is not held up while the game's time is stopped.
    co_await engine::WaitForSecondsRealtime(static_cast<float>(seconds));
    Load(f);
}

// Full-screen formats.

engine::Routine AdsMediationController::WaitRuntimeThenLoad(Fullscreen f) {
    const double start = engine::Time::realtimeSinceStartup();
    // Ends at whichever comes first, the runtime settings or the time limit, so missing settings
    // delay the first load but do not prevent it.
    co_await engine::WaitUntil([start] {
        return HarbitonSDK::IsRuntimeApiLoaded() ||
               engine::Time::realtimeSinceStartup() - start >= RUNTIME_WAIT_SECONDS;
    });
    Load(f);
}

// The primary always counts; the backup counts only while its full-screen switch is on.
bool AdsMediationController::IsAvailable(Fullscreen f) const {
    if (Available(adsMediation.get(), f)) return true;
    return HBTData::BackupFullscreenEnabled() && Available(backupMediation.get(), f);
}

// The backup is chosen only if it has an ad and the primary has none. If neither is ready the
// primary is returned, so the result is null only when there is no primary and the backup cannot
// step in.
BaseAdsMediation* AdsMediationController::ShowSource(Fullscreen f) const {
    if (!Available(adsMediation.get(), f) && HBTData::BackupFullscreenEnabled() &&
        Available(backupMediation.get(), f))
        return backupMediation.get();
    return adsMediation.get();
}

std::string AdsMediationController::LoadedNetwork(Fullscreen f) const {
    for (const BaseAdsMediation* m : {adsMediation.get(), backupMediation.get()})
        if (Available(m, f))
            return f == INTERSTITIAL ? m->LoadedInterstitialNetwork() : m->LoadedRewardedNetwork();
    return "none";
}

void AdsMediationController::Load(Fullscreen f) {
    // App-open requests skip the loading flag and the request time, so their retries rest on
    // OnAoaEvent and not on AvailabilityCheck.
    if (f == APP_OPEN) {
        if (backupMediation && HBTData::BackupAoaEnabled()) backupMediation->LoadAoa();
        return;
    }
    if (!adsMediation) return;
    FullscreenState& s = fullscreen_[f];
    // Both fields are written before the adapter is called, so a report made during the call finds
    // them set and can clear the flag. AvailabilityCheck uses the time to tell when a request has
    // gone stale.
    s.loading = true;
    s.lastRequestSec = SdkClock::NowUnixSeconds();
    if (f == INTERSTITIAL)
        adsMediation->LoadInterstitial();
    else
        adsMediation->LoadRewardedAds();
}

// Shows from the chosen network; with none at all the requester hears at once.
void AdsMediationController::Show(Fullscreen f, const std::string& placement) {
    BaseAdsMediation* source = ShowSource(f);
    if (!source) {
        FailToShow(f);
        return;
    }
    // Set before the show call, so that a failure reported during it can clear the flag again.
    // With nothing ready the flag stays clear, though the adapter is still asked.
    if (Available(source, f)) s_isFullScreenAdsShowing = true;
    if (f == INTERSTITIAL)
        source->ShowInterstitial(placement);
    else
        source->ShowRewardedAds(placement);
}

// Answers the requester when its ad is over: shown (or, for a rewarded video, rewarded) or not.
void AdsMediationController::Finish(Fullscreen f, bool result) {
    FullscreenState& s = fullscreen_[f];
    s_isFullScreenAdsShowing = false;
    s.showFailed = nullptr;
    // The callback is taken out and the state cleared before it is called, so it may request
    // another ad at once without being refused as busy. The explicit null matters because a
    // moved-from std::function has no guaranteed value, and IsFullscreenBusy tests it. A second
    // Finish finds nothing left to call.
    auto cb = std::move(s.finished);
    s.finished = nullptr;
    if (cb) cb(result);
}

// The ad could not be shown: a rewarded video's requester hears through its failure answer.
void AdsMediationController::FailToShow(Fullscreen f) {
    if (f != REWARDED) {
        Finish(f, false);
        return;
    }
    FullscreenState& s = fullscreen_[f];
    s_isFullScreenAdsShowing = false;
    // Dropped without being called: a rewarded requester hears through one of its two callbacks,
    // never both.
    s.finished = nullptr;
    auto cb = std::move(s.showFailed);
    s.showFailed = nullptr;
    if (cb) cb();
}

void AdsMediationController::InitInterstitial() {
    // exchange returns the old value, so a repeated call stops here and no second waiting routine
    // is started.
    if (std::exchange(fullscreen_[INTERSTITIAL].initialized, true)) return;
    StartCoroutine(WaitRuntimeThenLoad(INTERSTITIAL));
}

bool AdsMediationController::IsInterstitialAvailable() const {
    return IsAvailable(INTERSTITIAL);
}

void AdsMediationController::LoadInterstitial() {
    Load(INTERSTITIAL);
}

void AdsMediationController::ShowInterstitial(const std::string& placement,
                                              std::function<void(bool)> onFinished) {
    // A refused request is answered at once with false, and the callback of the ad already showing
    // stays untouched.
    if (RefuseWhileBusy(Name(INTERSTITIAL), placement)) {
        if (onFinished) onFinished(false);
        return;
    }
    // Stored before Show, which may answer during the call itself when there is no source.
    fullscreen_[INTERSTITIAL].finished = std::move(onFinished);
    Show(INTERSTITIAL, placement);
}

std::string AdsMediationController::LoadedInterstitialNetwork() const {
    return LoadedNetwork(INTERSTITIAL);
}

void AdsMediationController::InitRewardedAds() {
    if (std::exchange(fullscreen_[REWARDED].initialized, true)) return;
    StartCoroutine(WaitRuntimeThenLoad(REWARDED));
}

bool AdsMediationController::IsRewardedAvailable() const {
    return IsAvailable(REWARDED);
}

void AdsMediationController::LoadRewardedAds() {
    Load(REWARDED);
}

void AdsMediationController::ShowRewardedAds(const std::string& placement, std::function<void()> onShowFailed,
                                             std::function<void(bool)> onFinished) {
    if (RefuseWhileBusy(Name(REWARDED), placement)) {
        if (onShowFailed) onShowFailed();
        return;
    }
    // Clears any reward left from an earlier video, so it cannot be credited to this one.
    gotRewarded = false;
    FullscreenState& s = fullscreen_[REWARDED];
    s.showFailed = std::move(onShowFailed);
    s.finished = std::move(onFinished);
    Show(REWARDED, placement);
}

// The reward report may trail the close by a moment; the result is decided a frame later.
engine::Routine AdsMediationController::FinishRewardedNextFrame() {
    co_await engine::NextFrame{};
    FinishRewarded();
}

void AdsMediationController::FinishRewarded() {
    // Reads and resets the flag before the callback runs, so a new video started from the callback
    // begins without a reward.
    Finish(REWARDED, std::exchange(gotRewarded, false));
}

std::string AdsMediationController::LoadedRewardedNetwork() const {
    return LoadedNetwork(REWARDED);
}

engine::Routine AdsMediationController::AvailabilityCheck() {
    static const engine::WaitForSecondsRealtime wait(AVAILABILITY_CHECK_SECONDS);
    while (true) {
        co_await wait;
        const int64_t now = SdkClock::NowUnixSeconds();
        for (Fullscreen f : {INTERSTITIAL, REWARDED}) {
            const FullscreenState& s = fullscreen_[f];
            // Reloads a format that was requested once, long enough ago, and has neither an ad
            // ready nor a load running. This catches an ad that was loaded but is no longer
            // available, a case for which no failure report starts a retry. A time of 0 means
            // never requested and is skipped.
            if (s.lastRequestSec > 0 && now - s.lastRequestSec >= STALE_REQUEST_SECONDS && !IsAvailable(f) &&
                !s.loading)
                Load(f);
        }
    }
}

// App-open ads.

void AdsMediationController::InitAoa() {
    if (std::exchange(fullscreen_[APP_OPEN].initialized, true)) return;
    StartCoroutine(WaitRemoteConfigThenLoadAoa());
}

engine::Routine AdsMediationController::WaitRemoteConfigThenLoadAoa() {
    float waited = 0;
    CloudServiceManager& cloud = CloudServiceManager::Instance();
    // A failed fetch ends the wait as well as a finished one, and the limit, counted in unscaled
    // frame time, covers a fetch that does neither.
    while (!cloud.IsRemoteConfigFetched() && !cloud.IsRemoteConfigFetchError() &&
           waited < REMOTE_CONFIG_WAIT_SECONDS) {
        co_await engine::NextFrame{};
        waited += engine::Time::unscaledDeltaTime();
    }
    LoadAoa();
}

void AdsMediationController::LoadAoa() {
    Load(APP_OPEN);
}

bool AdsMediationController::IsAoaAvailable() const {
    return Available(backupMediation.get(), APP_OPEN);
}

// With app-open ads switched off this is false even after a failure.
bool AdsMediationController::LastAoaLoadFailed() const {
    return HBTData::BackupAoaEnabled() && lastAoaLoadFailed_;
}

// The callback carries no result: refusal, failure and a normal close all end in the same call, so
// the caller can simply continue from there.
void AdsMediationController::ShowAoa(const std::string& placement, std::function<void()> onFinished) {
    if (RefuseWhileBusy(Name(APP_OPEN), placement)) {
        if (onFinished) onFinished();
        return;
    }
    s_isFullScreenAdsShowing = true;
    // The wrapper is never empty, even if the caller passed no callback, so the format counts as
    // busy until Finish removes it.
    fullscreen_[APP_OPEN].finished = [cb = std::move(onFinished)](bool) {
        if (cb) cb();
    };
    if (!backupMediation) {
        FailToShow(APP_OPEN);
        return;
    }
    backupMediation->ShowAoa(placement);
}

// Consent.

void AdsMediationController::StartConsentProgress(std::function<void()> onConsentFinished) {
    // Kept in a member so that whichever step ends the process can take it out; once taken, a
    // repeated finish has nothing to call.
    consentFinished_ = std::move(onConsentFinished);
    auto finish = [this] {
        HBTData::SetPopupConsentShowed(true);
        auto cb = std::move(consentFinished_);
        consentFinished_ = nullptr;
        if (cb) cb();
    };
    AdNetwork* consent = backupMediation ? backupMediation->Network() : nullptr;
    // Leaves without recording the form as shown, so a player who is not eligible now, or a run
    // without a backup, can still go through consent later.
    if (HBTData::PopupConsentShowed() || !HBTData::EligibleToShowAds() || !consent) {
        auto cb = std::move(consentFinished_);
        consentFinished_ = nullptr;
        if (cb) cb();
        return;
    }
    consent->RequestConsentInfo([this, consent, finish](bool required, std::string error) {
        Dispatch([this, consent, finish, required, error] {
            if (!error.empty()) HDebug::LogError("consent information update failed: " + error);
            // An error or a form that is not required also ends through finish, so the caller is
            // not left waiting and the step is recorded as done.
            if (!required || !error.empty()) {
                finish();
                return;
            }
            consent->ShowConsentForm([this, finish](std::string formError) {
                Dispatch([finish, formError] {
                    if (!formError.empty()) HDebug::LogError("consent form failed: " + formError);
                    finish();
                });
            });
        });
    });
}

// Banners, medium rectangles and native overlays: the top request of each stack wins.

void AdsMediationController::Push(Display d, BannerAppearance a, std::optional<bool> shouldShow) {
    display_[d].stack.push_back(std::move(a));
    // An empty optional keeps the previous switch; native overlays pass one because their update
    // does not use it.
    if (shouldShow) display_[d].shouldShow = *shouldShow;
    Update(d);
}

void AdsMediationController::Pop(Display d, engine::GameObject* owner, std::optional<bool> shouldShow) {
    if (shouldShow) display_[d].shouldShow = *shouldShow;
    std::vector<BannerAppearance>& stack = display_[d].stack;
    // Searches from the top, so an owner with several requests loses its newest first, wherever it
    // lies. With A, B, A on the stack, popping A leaves A, B and B is shown. For an unknown owner
    // nothing is removed, but the switch and the display are still updated.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        if (it->ownerKey == owner) {
            // A reverse iterator's base() points one element past it in forward order, so the step
            // with std::next is needed to erase the entry found and not its neighbour.
            stack.erase(std::next(it).base());
            break;
        }
    Update(d);
}

void AdsMediationController::Update(Display d) {
    switch (d) {
        case BANNER:
            UpdateBanner();
            break;
        case MREC:
            UpdateMrec();
            break;
        default:
            UpdateNativeOverlay();
            break;
    }
}

namespace {
BannerAppearance Request(engine::GameObject* owner, bool show) {
    BannerAppearance a;
    a.ownerObject = owner;
    a.ownerKey = owner;
    a.isShown = show;
    return a;
}
}  // namespace

void AdsMediationController::PushBannerAppearance(engine::GameObject* owner, BannerPosition position,
                                                  bool show, bool shouldShow, bool showCollapsibleBanner) {
    BannerAppearance a = Request(owner, show);
    a.position = position;
    a.showCollapsibleBanner = showCollapsibleBanner;
    Push(BANNER, std::move(a), shouldShow);
}

void AdsMediationController::PopBannerAppearance(engine::GameObject* owner, bool shouldShow) {
    Pop(BANNER, owner, shouldShow);
}

void AdsMediationController::ClearBannerAppearance() {
    // Empties the requests but leaves the shouldShow switch as it was last set.
    display_[BANNER].stack.clear();
    UpdateBanner();
}

void AdsMediationController::UpdateBanner() {
    DisplayState& s = display_[BANNER];
    // Only the top entry counts: one pushed with isShown false hides the banner even if requests
    // below it want it shown.
    if (!s.stack.empty() && s.stack.back().isShown && s.shouldShow) {
        ShowBannerAt(s.stack.back().position, s.stack.back().showCollapsibleBanner);
        return;
    }
    if (bannerMediation_) bannerMediation_->HideBanner();
    s.showing = false;
}

void AdsMediationController::ShowBannerAt(BannerPosition position, bool collapsible) {
    const bool collapsibleEnabled = HBTData::CollapsibleBannerEnabled();
    // After a fallback to the mediation, give the second network another chance once the
    // mediation's banner has been up for a while.
    if (collapsibleEnabled && HBTData::CollapsibleBannerFallbackEnabled() && bannerMediation_ &&
        bannerMediation_ == adsMediation.get() && bannerLoadedAtMs_ > 0 &&
        NowMs() - bannerLoadedAtMs_ >= MEDIATION_BANNER_HOLD_MS) {
        // Dropping the source lets the choice below fall on the backup again. This is checked only
        // when the banner is updated, not on a timer.
        bannerMediation_->DestroyBanner();
        bannerMediation_ = nullptr;
    }
    // A source, once chosen, is kept for later updates; it changes only when a fallback or the end
    // of the hold period replaces it.
    if (!bannerMediation_)
        bannerMediation_ = collapsibleEnabled && backupMediation ? backupMediation.get() : adsMediation.get();
    if (!bannerMediation_) return;
    bannerMediation_->ShowBanner(position, collapsible);
    // Means that a banner was requested, not that one has loaded; the overlay view also asks the
    // network before drawing it.
    display_[BANNER].showing = true;
    display_[BANNER].lastPosition = position;
}

void AdsMediationController::PushMrecAppearance(engine::GameObject* owner, BannerPosition position, bool show,
                                                bool shouldShow) {
    BannerAppearance a = Request(owner, show);
    a.position = position;
    Push(MREC, std::move(a), shouldShow);
}

void AdsMediationController::PushMrecAppearance(engine::GameObject* owner, PixelPosition custom, bool show,
                                                bool shouldShow) {
    BannerAppearance a = Request(owner, show);
    a.customPosition = custom;
    Push(MREC, std::move(a), shouldShow);
}

void AdsMediationController::PopMrecAppearance(engine::GameObject* owner, bool shouldShow) {
    Pop(MREC, owner, shouldShow);
}

void AdsMediationController::ClearMrecAppearance() {
    display_[MREC].stack.clear();
    UpdateMrec();
}

void AdsMediationController::UpdateMrec() {
    // Prefers the backup whenever there is one. AdOverlayView repeats this choice to find the
    // network to draw from, so the two must change together.
    BaseAdsMediation* m = backupMediation ? backupMediation.get() : adsMediation.get();
    if (!m) return;
    DisplayState& s = display_[MREC];
    // Needs the feature switch besides the request and shouldShow, so turning it off hides the
    // rectangle at the next update.
    if (!s.stack.empty() && s.stack.back().isShown && s.shouldShow && HBTData::MrecEnabled()) {
        const BannerAppearance& top = s.stack.back();
        m->ShowMrec(top.position, top.customPosition);
        s.showing = true;
        s.lastPosition = top.position;
        return;
    }
    m->HideMrec();
    s.showing = false;
}

void AdsMediationController::PushNativeOverlayAppearance(engine::GameObject* owner, BannerPosition position,
                                                         NativeOverlaySize size, engine::Color ctaBackground,
                                                         engine::Color ctaText, bool show) {
    BannerAppearance a = Request(owner, show);
    a.position = position;
    a.size = size;
    a.ctaBackgroundColor = ctaBackground;
    a.ctaTextColor = ctaText;
    Push(NATIVE_OVERLAY, std::move(a), std::nullopt);
}

void AdsMediationController::PopNativeOverlayAppearance(engine::GameObject* owner) {
    Pop(NATIVE_OVERLAY, owner, std::nullopt);
}

void AdsMediationController::ClearNativeOverlayAppearance() {
    display_[NATIVE_OVERLAY].stack.clear();
    UpdateNativeOverlay();
}

void AdsMediationController::UpdateNativeOverlay() {
    if (!backupMediation) return;
    DisplayState& s = display_[NATIVE_OVERLAY];
    // Unlike the other two displays this one does not look at shouldShow; the top request and the
    // feature switch decide.
    if (!s.stack.empty() && s.stack.back().isShown && HBTData::NativeAdsEnabled()) {
        const BannerAppearance& top = s.stack.back();
        backupMediation->ShowNativeOverlay(top.position, top.size, top.ctaBackgroundColor, top.ctaTextColor);
        s.showing = true;
        return;
    }
    backupMediation->HideNativeOverlay();
    s.showing = false;
}

}  // namespace sdk
