#include "sdk/ads/AdsMediationController.h"

#include <algorithm>
#include <cmath>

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
#include "sdk/util/WaitObjects.h"

namespace sdk {
namespace {

using Type = AdNetworkEvent::Type;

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

AdsMediationController::AdsMediationController() = default;
AdsMediationController::~AdsMediationController() = default;

void AdsMediationController::SetAdapterFactory(AdapterFactory factory) {
    Factory() = std::move(factory);
}

int64_t AdsMediationController::NowMs() {
    return SdkClock::NowUnixMillis();
}

int64_t AdsMediationController::MilisecondsFromLastFullscreenAdsShown() {
    return NowMs() - s_lastFullscreenAdsShown;
}

void AdsMediationController::ResetStatics() {
    s_isFullScreenAdsShowing = false;
    s_lastFullscreenAdsShown = 0;
}

double AdsMediationController::PrimaryRetryDelay(int attempt) {
    if (attempt < 1) return 1;
    return std::pow(2.0, std::min(attempt, 5));
}

double AdsMediationController::BackupRetryDelay(int attempt) {
    if (attempt < 1) return 1;
    return std::pow(5.0, std::min(attempt, 3));
}

void AdsMediationController::Awake() {
    s_instance = this;
    mainThread = std::this_thread::get_id();
    if (Factory())
        Factory()(adsMediation, backupMediation);
    else
        DefaultAdapters(adsMediation, backupMediation);
    if (adsMediation) {
        adsMediation->OnAdEvent.AddListener([this](const AdNetworkEvent& e) { OnPrimaryEvent(e); });
        adsMediation->Init();
    }
    if (backupMediation) {
        backupMediation->OnAdEvent.AddListener([this](const AdNetworkEvent& e) { OnBackupEvent(e); });
        backupMediation->Init();
    }
}

void AdsMediationController::Start() {
    mainThread = std::this_thread::get_id();
    StartCoroutine(AvailabilityCheck());
}

void AdsMediationController::OnDestroy() {
    ReleaseFullscreen();
    if (s_instance == this) s_instance = nullptr;
    adsMediation.reset();
    backupMediation.reset();
}

void AdsMediationController::Update() {
    const float dt = engine::Time::unscaledDeltaTime();
    if (adsMediation) adsMediation->Update(dt);
    if (backupMediation) backupMediation->Update(dt);
}

void AdsMediationController::Dispatch(std::function<void()> fn) {
    if (std::this_thread::get_id() == mainThread) {
        fn();
        return;
    }
    HBTMainThreadDispatcher::Post(std::move(fn));
}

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
    return s_isFullScreenAdsShowing || _interstitialFinished || _rewardedFinished || _aoaFinished ||
           OverlayNetwork() != nullptr;
}

// A second request would overwrite the first one's callback; it is answered "not shown" instead.
bool AdsMediationController::RefuseWhileBusy(const char* format, const std::string& placement) {
    if (!IsFullscreenBusy()) return false;
    HDebug::LogWarning(std::string("ads: ") + format + " for \"" + placement +
                       "\" refused: another full-screen ad is showing");
    return true;
}

bool AdsMediationController::ClaimFullscreen(const char* what, const std::string& placement) {
    if (RefuseWhileBusy(what, placement)) return false;
    s_isFullScreenAdsShowing = true;
    _ownFullscreen = true;
    return true;
}

void AdsMediationController::ReleaseFullscreen() {
    if (!_ownFullscreen) return;
    _ownFullscreen = false;
    s_isFullScreenAdsShowing = false;
    s_lastFullscreenAdsShown = NowMs();
}

AdOverlayState AdsMediationController::CurrentOverlay() const {
    if (adsMediation && adsMediation->Network()) {
        AdOverlayState s = adsMediation->Network()->Overlay();
        if (s.active) return s;
    }
    if (backupMediation && backupMediation->Network()) return backupMediation->Network()->Overlay();
    return {};
}

// Adapter reports.

void AdsMediationController::OnPrimaryEvent(const AdNetworkEvent& e) {
    Dispatch([this, e] {
        switch (e.format) {
            case AdFormat::Interstitial:
            case AdFormat::Rewarded:
                OnFullscreenEvent(e, false);
                break;
            case AdFormat::Banner:
                if (e.type == Type::Loaded) _bannerLoadedAtMs = NowMs();
                if (e.type == Type::LoadFailed) HDebug::LogWarning("banner load failed: " + e.error);
                break;
            default:
                break;
        }
    });
}

void AdsMediationController::OnBackupEvent(const AdNetworkEvent& e) {
    Dispatch([this, e] {
        switch (e.format) {
            case AdFormat::Interstitial:
            case AdFormat::Rewarded:
                OnFullscreenEvent(e, true);
                break;
            case AdFormat::AppOpen:
                if (e.type == Type::Loaded) {
                    _loadedAoaNetwork = e.network;
                    _aoaRetryAttempt = 0;
                    _lastAoaLoadFailed = false;
                } else if (e.type == Type::LoadFailed) {
                    _lastAoaLoadFailed = true;
                    _loadedAoaNetwork = "none";
                    ++_aoaRetryAttempt;
                    RetryLater(BackupRetryDelay(_aoaRetryAttempt), &AdsMediationController::LoadAoa);
                } else if (e.type == Type::Closed || e.type == Type::DisplayFailed) {
                    s_lastFullscreenAdsShown = NowMs();
                    _loadedAoaNetwork = "none";
                    FinishAoa();
                    LoadAoa();
                }
                break;
            case AdFormat::Banner:
                if (e.type == Type::Loaded) {
                    _bannerLoadedAtMs = NowMs();
                } else if (e.type == Type::LoadFailed && _bannerMediation == backupMediation.get() &&
                           HBTData::CollapsibleBannerFallbackEnabled() &&
                           engine::Application::internetReachable()) {
                    backupMediation->DestroyBanner();
                    _bannerMediation = adsMediation.get();
                    _bannerLoadedAtMs = 0;
                    UpdateBanner();
                }
                break;
            default:
                break;
        }
    });
}

void AdsMediationController::OnFullscreenEvent(const AdNetworkEvent& e, bool fromBackup) {
    const bool inter = e.format == AdFormat::Interstitial;
    switch (e.type) {
        case Type::Loaded:
            if (fromBackup) {
                (inter ? _backupInterstitialLoading : _backupRewardedLoading) = false;
            } else if (inter) {
                _interstitialRetryAttempt = 0;
                _interstitialLoading = false;
            } else {
                _rewardedRetryAttempt = 0;
                _rewardedLoading = false;
            }
            if (!inter) OnRewarededReady.Invoke();
            break;
        case Type::LoadFailed:
            if (fromBackup) {
                (inter ? _backupInterstitialLoading : _backupRewardedLoading) = false;
                break;
            }
            if (inter) {
                _interstitialLoading = false;
                ++_interstitialRetryAttempt;
                RetryLater(PrimaryRetryDelay(_interstitialRetryAttempt),
                           &AdsMediationController::LoadInterstitial);
            } else {
                _rewardedLoading = false;
                ++_rewardedRetryAttempt;
                RetryLater(PrimaryRetryDelay(_rewardedRetryAttempt),
                           &AdsMediationController::LoadRewardedAds);
            }
            // While the mediation retries, the second network tries to fill the gap.
            LoadBackupFullscreen(static_cast<int>(e.format));
            break;
        case Type::RewardEarned:
            if (!inter) gotRewarded = true;
            break;
        case Type::Closed:
            s_lastFullscreenAdsShown = NowMs();
            if (inter) {
                FinishInterstitial(true);
                LoadInterstitial();
            } else {
                StartCoroutine(FinishRewardedNextFrame());
                LoadRewardedAds();
            }
            break;
        case Type::DisplayFailed:
            s_lastFullscreenAdsShown = NowMs();
            if (inter) {
                FinishInterstitial(false);
                LoadInterstitial();
            } else {
                s_isFullScreenAdsShowing = false;
                if (auto cb = std::move(_rewardedShowFailed)) cb();
                _rewardedShowFailed = nullptr;
                _rewardedFinished = nullptr;
                LoadRewardedAds();
            }
            break;
        default:
            break;
    }
}

void AdsMediationController::LoadBackupFullscreen(int format) {
    if (!backupMediation || !HBTData::BackupFullscreenEnabled()) return;
    if (format == static_cast<int>(AdFormat::Interstitial)) {
        if (_backupInterstitialLoading || backupMediation->IsInterstitialAvailable()) return;
        _backupInterstitialLoading = true;
        backupMediation->LoadInterstitial();
    } else {
        if (_backupRewardedLoading || backupMediation->IsRewardedAdsAvailable()) return;
        _backupRewardedLoading = true;
        backupMediation->LoadRewardedAds();
    }
}

void AdsMediationController::RetryLater(double seconds, void (AdsMediationController::*load)()) {
    StartCoroutine(RetryRoutine(seconds, load));
}

engine::Routine AdsMediationController::RetryRoutine(double seconds, void (AdsMediationController::*load)()) {
    co_await engine::WaitForSecondsRealtime(static_cast<float>(seconds));
    (this->*load)();
}

// Interstitials.

void AdsMediationController::InitInterstitial() {
    if (_interstitialInitialized) return;
    _interstitialInitialized = true;
    StartCoroutine(WaitRuntimeThenLoadInterstitial());
}

engine::Routine AdsMediationController::WaitRuntimeThenLoadInterstitial() {
    const double start = engine::Time::realtimeSinceStartup();
    co_await engine::WaitUntil([start] {
        return HarbitonSDK::IsRuntimeApiLoaded() || engine::Time::realtimeSinceStartup() - start >= 5.0;
    });
    LoadInterstitial();
}

bool AdsMediationController::IsInterstitialAvailable() const {
    if (adsMediation && adsMediation->IsInterstitialAvailable()) return true;
    return backupMediation && HBTData::BackupFullscreenEnabled() &&
           backupMediation->IsInterstitialAvailable();
}

void AdsMediationController::LoadInterstitial() {
    if (!adsMediation) return;
    _interstitialLoading = true;
    _lastInterstitialRequestSec = SdkClock::NowUnixSeconds();
    adsMediation->LoadInterstitial();
}

void AdsMediationController::ShowInterstitial(const std::string& placement,
                                              std::function<void(bool)> onFinished) {
    if (RefuseWhileBusy("interstitial", placement)) {
        if (onFinished) onFinished(false);
        return;
    }
    _interstitialFinished = std::move(onFinished);
    BaseAdsMediation* source = adsMediation.get();
    if (!(source && source->IsInterstitialAvailable()) && backupMediation &&
        HBTData::BackupFullscreenEnabled() && backupMediation->IsInterstitialAvailable())
        source = backupMediation.get();
    if (!source) {
        FinishInterstitial(false);
        return;
    }
    if (source->IsInterstitialAvailable()) s_isFullScreenAdsShowing = true;
    source->ShowInterstitial(placement);
}

void AdsMediationController::FinishInterstitial(bool shown) {
    Dispatch([this, shown] {
        s_isFullScreenAdsShowing = false;
        auto cb = std::move(_interstitialFinished);
        _interstitialFinished = nullptr;
        if (cb) cb(shown);
    });
}

std::string AdsMediationController::LoadedInterstitialNetwork() const {
    if (adsMediation && adsMediation->IsInterstitialAvailable())
        return adsMediation->LoadedInterstitialNetwork();
    if (backupMediation && backupMediation->IsInterstitialAvailable())
        return backupMediation->LoadedInterstitialNetwork();
    return "none";
}

// Rewarded videos.

void AdsMediationController::InitRewardedAds() {
    if (_rewardedInitialized) return;
    _rewardedInitialized = true;
    StartCoroutine(WaitRuntimeThenLoadRewarded());
}

engine::Routine AdsMediationController::WaitRuntimeThenLoadRewarded() {
    const double start = engine::Time::realtimeSinceStartup();
    co_await engine::WaitUntil([start] {
        return HarbitonSDK::IsRuntimeApiLoaded() || engine::Time::realtimeSinceStartup() - start >= 5.0;
    });
    LoadRewardedAds();
}

bool AdsMediationController::IsRewardedAvailable() const {
    if (adsMediation && adsMediation->IsRewardedAdsAvailable()) return true;
    return backupMediation && HBTData::BackupFullscreenEnabled() && backupMediation->IsRewardedAdsAvailable();
}

void AdsMediationController::LoadRewardedAds() {
    if (!adsMediation) return;
    _rewardedLoading = true;
    _lastRewardedRequestSec = SdkClock::NowUnixSeconds();
    adsMediation->LoadRewardedAds();
}

void AdsMediationController::ShowRewardedAds(const std::string& placement, std::function<void()> onShowFailed,
                                             std::function<void(bool)> onFinished) {
    if (RefuseWhileBusy("rewarded video", placement)) {
        if (onShowFailed) onShowFailed();
        return;
    }
    gotRewarded = false;
    _rewardedShowFailed = std::move(onShowFailed);
    _rewardedFinished = std::move(onFinished);
    BaseAdsMediation* source = adsMediation.get();
    if (!(source && source->IsRewardedAdsAvailable()) && backupMediation &&
        HBTData::BackupFullscreenEnabled() && backupMediation->IsRewardedAdsAvailable())
        source = backupMediation.get();
    if (!source) {
        _rewardedFinished = nullptr;
        auto cb = std::move(_rewardedShowFailed);
        _rewardedShowFailed = nullptr;
        if (cb) cb();
        return;
    }
    if (source->IsRewardedAdsAvailable()) s_isFullScreenAdsShowing = true;
    source->ShowRewardedAds(placement);
}

// The reward report may trail the close by a moment; the result is decided a frame later.
engine::Routine AdsMediationController::FinishRewardedNextFrame() {
    co_await engine::NextFrame{};
    FinishRewarded();
}

void AdsMediationController::FinishRewarded() {
    s_isFullScreenAdsShowing = false;
    auto cb = std::move(_rewardedFinished);
    _rewardedFinished = nullptr;
    _rewardedShowFailed = nullptr;
    const bool rewarded = gotRewarded;
    gotRewarded = false;
    if (cb) cb(rewarded);
}

std::string AdsMediationController::LoadedRewardedNetwork() const {
    if (adsMediation && adsMediation->IsRewardedAdsAvailable()) return adsMediation->LoadedRewardedNetwork();
    if (backupMediation && backupMediation->IsRewardedAdsAvailable())
        return backupMediation->LoadedRewardedNetwork();
    return "none";
}

engine::Routine AdsMediationController::AvailabilityCheck() {
    while (true) {
        co_await WaitObjects::WaitFor45Seconds();
        const int64_t now = SdkClock::NowUnixSeconds();
        if (_lastInterstitialRequestSec > 0 && now - _lastInterstitialRequestSec >= 60 &&
            !IsInterstitialAvailable() && !_interstitialLoading)
            LoadInterstitial();
        if (_lastRewardedRequestSec > 0 && now - _lastRewardedRequestSec >= 60 && !IsRewardedAvailable() &&
            !_rewardedLoading)
            LoadRewardedAds();
    }
}

// App-open ads.

void AdsMediationController::InitAoa() {
    if (_aoaInitialized) return;
    _aoaInitialized = true;
    StartCoroutine(WaitRemoteConfigThenLoadAoa());
}

engine::Routine AdsMediationController::WaitRemoteConfigThenLoadAoa() {
    float waited = 0;
    CloudServiceManager& cloud = CloudServiceManager::Instance();
    while (!cloud.IsRemoteConfigFetched() && !cloud.IsRemoteConfigFetchError() && waited < 3.0f) {
        co_await engine::NextFrame{};
        waited += engine::Time::unscaledDeltaTime();
    }
    LoadAoa();
}

void AdsMediationController::LoadAoa() {
    if (backupMediation && HBTData::BackupAoaEnabled()) backupMediation->LoadAoa();
}

bool AdsMediationController::IsAoaAvailable() const {
    return backupMediation && backupMediation->IsAoaAvailable();
}

bool AdsMediationController::LastAoaLoadFailed() const {
    return HBTData::BackupAoaEnabled() && _lastAoaLoadFailed;
}

void AdsMediationController::ShowAoa(const std::string& placement, std::function<void()> onFinished) {
    if (RefuseWhileBusy("app-open ad", placement)) {
        if (onFinished) onFinished();
        return;
    }
    s_isFullScreenAdsShowing = true;
    _aoaFinished = std::move(onFinished);
    if (!backupMediation) {
        FinishAoa();
        return;
    }
    backupMediation->ShowAoa(placement);
}

void AdsMediationController::FinishAoa() {
    Dispatch([this] {
        s_isFullScreenAdsShowing = false;
        auto cb = std::move(_aoaFinished);
        _aoaFinished = nullptr;
        if (cb) cb();
    });
}

// Consent.

void AdsMediationController::StartConsentProgress(std::function<void()> onConsentFinished) {
    _consentFinished = std::move(onConsentFinished);
    auto finish = [this] {
        Dispatch([this] {
            HBTData::SetPopupConsentShowed(true);
            auto cb = std::move(_consentFinished);
            _consentFinished = nullptr;
            if (cb) cb();
        });
    };
    AdNetwork* consent = backupMediation ? backupMediation->Network() : nullptr;
    if (HBTData::PopupConsentShowed() || !HBTData::EligibleToShowAds() || !consent) {
        auto cb = std::move(_consentFinished);
        _consentFinished = nullptr;
        if (cb) cb();
        return;
    }
    consent->RequestConsentInfo([this, consent, finish](bool required, std::string error) {
        Dispatch([consent, finish, required, error] {
            if (!error.empty()) HDebug::LogError("consent information update failed: " + error);
            if (!required || !error.empty()) {
                finish();
                return;
            }
            consent->ShowConsentForm([finish](std::string formError) {
                if (!formError.empty()) HDebug::LogError("consent form failed: " + formError);
                finish();
            });
        });
    });
}

// Banners, medium rectangles and native overlays: the top request of each stack wins.

void AdsMediationController::PopFrom(std::vector<BannerAppearance>& stack, engine::GameObject* owner) {
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        if (it->ownerKey == owner) {
            stack.erase(std::next(it).base());
            return;
        }
}

void AdsMediationController::PushBannerAppearance(engine::GameObject* owner, BannerPosition position,
                                                  bool show, bool shouldShow, bool showCollapsibleBanner) {
    BannerAppearance a;
    a.ownerObject = owner;
    a.ownerKey = owner;
    a.position = position;
    a.isShown = show;
    a.showCollapsibleBanner = showCollapsibleBanner;
    _bannerStack.push_back(a);
    _shouldShowBanner = shouldShow;
    UpdateBanner();
}

void AdsMediationController::PopBannerAppearance(engine::GameObject* owner, bool shouldShow) {
    _shouldShowBanner = shouldShow;
    PopFrom(_bannerStack, owner);
    UpdateBanner();
}

void AdsMediationController::ClearBannerAppearance() {
    _bannerStack.clear();
    UpdateBanner();
}

void AdsMediationController::UpdateBanner() {
    if (!_bannerStack.empty() && _bannerStack.back().isShown && _shouldShowBanner) {
        ShowBannerAt(_bannerStack.back().position, _bannerStack.back().showCollapsibleBanner);
        return;
    }
    if (_bannerMediation) _bannerMediation->HideBanner();
    _isBannerShowing = false;
}

void AdsMediationController::ShowBannerAt(BannerPosition position, bool collapsible) {
    const bool collapsibleEnabled = HBTData::CollapsibleBannerEnabled();
    // After a fallback to the mediation, give the second network another chance once the
    // mediation's banner has been up for a while.
    if (collapsibleEnabled && HBTData::CollapsibleBannerFallbackEnabled() && _bannerMediation &&
        _bannerMediation == adsMediation.get() && _bannerLoadedAtMs > 0 &&
        NowMs() - _bannerLoadedAtMs >= 7000) {
        _bannerMediation->DestroyBanner();
        _bannerMediation = nullptr;
    }
    if (!_bannerMediation)
        _bannerMediation = collapsibleEnabled && backupMediation ? backupMediation.get() : adsMediation.get();
    if (!_bannerMediation) return;
    _bannerMediation->ShowBanner(position, collapsible);
    _isBannerShowing = true;
    _lastBannerPosition = position;
}

void AdsMediationController::PushMrecAppearance(engine::GameObject* owner, BannerPosition position, bool show,
                                                bool shouldShow) {
    BannerAppearance a;
    a.ownerObject = owner;
    a.ownerKey = owner;
    a.position = position;
    a.isShown = show;
    _mrecStack.push_back(a);
    _shouldShowMrec = shouldShow;
    UpdateMrec();
}

void AdsMediationController::PushMrecAppearance(engine::GameObject* owner, PixelPosition custom, bool show,
                                                bool shouldShow) {
    BannerAppearance a;
    a.ownerObject = owner;
    a.ownerKey = owner;
    a.customPosition = custom;
    a.isShown = show;
    _mrecStack.push_back(a);
    _shouldShowMrec = shouldShow;
    UpdateMrec();
}

void AdsMediationController::PopMrecAppearance(engine::GameObject* owner, bool shouldShow) {
    _shouldShowMrec = shouldShow;
    PopFrom(_mrecStack, owner);
    UpdateMrec();
}

void AdsMediationController::ClearMrecAppearance() {
    _mrecStack.clear();
    UpdateMrec();
}

void AdsMediationController::UpdateMrec() {
    BaseAdsMediation* m = backupMediation ? backupMediation.get() : adsMediation.get();
    if (!m) return;
    if (!_mrecStack.empty() && _mrecStack.back().isShown && _shouldShowMrec && HBTData::MrecEnabled()) {
        const BannerAppearance& top = _mrecStack.back();
        m->ShowMrec(top.position, top.customPosition);
        _isMrecShowing = true;
        _lastMrecPosition = top.position;
        return;
    }
    m->HideMrec();
    _isMrecShowing = false;
}

void AdsMediationController::PushNativeOverlayAppearance(engine::GameObject* owner, BannerPosition position,
                                                         NativeOverlaySize size, engine::Color ctaBackground,
                                                         engine::Color ctaText, bool show) {
    BannerAppearance a;
    a.ownerObject = owner;
    a.ownerKey = owner;
    a.position = position;
    a.size = size;
    a.ctaBackgroundColor = ctaBackground;
    a.ctaTextColor = ctaText;
    a.isShown = show;
    _nativeOverlayStack.push_back(a);
    UpdateNativeOverlay();
}

void AdsMediationController::PopNativeOverlayAppearance(engine::GameObject* owner) {
    PopFrom(_nativeOverlayStack, owner);
    UpdateNativeOverlay();
}

void AdsMediationController::ClearNativeOverlayAppearance() {
    _nativeOverlayStack.clear();
    UpdateNativeOverlay();
}

void AdsMediationController::UpdateNativeOverlay() {
    if (!backupMediation) return;
    if (!_nativeOverlayStack.empty() && _nativeOverlayStack.back().isShown && HBTData::NativeAdsEnabled()) {
        const BannerAppearance& top = _nativeOverlayStack.back();
        backupMediation->ShowNativeOverlay(top.position, top.size, top.ctaBackgroundColor, top.ctaTextColor);
        _isNativeOverlayShowing = true;
        return;
    }
    backupMediation->HideNativeOverlay();
    _isNativeOverlayShowing = false;
}

}  // namespace sdk
