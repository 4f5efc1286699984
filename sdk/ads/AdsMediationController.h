#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Component.h"
#include "sdk/ads/BannerAppearance.h"
#include "sdk/util/Event.h"

namespace sdk {

class BaseAdsMediation;
struct AdNetworkEvent;
struct AdOverlayState;
class AdNetwork;

// The SDK's advertisement hub: loads full-screen ads ahead of need with retry back-off (falling
// back to the second network for interstitials and rewarded videos), shows them for the show
// controllers, tracks the full-screen state, arbitrates banners, medium rectangles and native
// overlays through stacks of requests, and runs the consent step. All its state changes and the
// requesters' callbacks happen on the main thread.
class AdsMediationController : public engine::Component {
  public:
    using AdapterFactory = std::function<void(std::unique_ptr<BaseAdsMediation>& primary,
                                              std::unique_ptr<BaseAdsMediation>& backup)>;
    // The adapters the next hub is created with (default: the two simulated networks).
    static void SetAdapterFactory(AdapterFactory factory);
    AdsMediationController();
    ~AdsMediationController() override;

    static AdsMediationController* Instance() { return s_instance; }
    static bool IsFullscreenAdsShowing() { return s_isFullScreenAdsShowing; }
    static int64_t LastFullscreenAdsShown() { return s_lastFullscreenAdsShown; }
    static int64_t MilisecondsFromLastFullscreenAdsShown();
    static void ResetStatics();

    // 2^min(attempt,5) s (1 s below one attempt), and 5^min(attempt,3) s for app-open loads.
    static double PrimaryRetryDelay(int attempt);
    static double BackupRetryDelay(int attempt);

    void StartConsentProgress(std::function<void()> onConsentFinished);

    void InitInterstitial();
    bool IsInterstitialAvailable() const;
    void LoadInterstitial();
    void ShowInterstitial(const std::string& placement, std::function<void(bool)> onFinished);

    void InitRewardedAds();
    bool IsRewardedAvailable() const;
    void LoadRewardedAds();
    void ShowRewardedAds(const std::string& placement, std::function<void()> onShowFailed,
                         std::function<void(bool)> onFinished);

    void InitAoa();
    void LoadAoa();
    bool IsAoaAvailable() const;
    bool LastAoaLoadFailed() const;
    const std::string& LoadedAoaNetwork() const { return _loadedAoaNetwork; }
    void ShowAoa(const std::string& placement, std::function<void()> onFinished);

    std::string LoadedInterstitialNetwork() const;
    std::string LoadedRewardedNetwork() const;

    void PushBannerAppearance(engine::GameObject* owner, BannerPosition position, bool show, bool shouldShow,
                              bool showCollapsibleBanner);
    void PopBannerAppearance(engine::GameObject* owner, bool shouldShow);
    void ClearBannerAppearance();
    void PushMrecAppearance(engine::GameObject* owner, BannerPosition position, bool show, bool shouldShow);
    void PushMrecAppearance(engine::GameObject* owner, PixelPosition custom, bool show, bool shouldShow);
    void PopMrecAppearance(engine::GameObject* owner, bool shouldShow);
    void ClearMrecAppearance();
    void PushNativeOverlayAppearance(engine::GameObject* owner, BannerPosition position,
                                     NativeOverlaySize size, engine::Color ctaBackground,
                                     engine::Color ctaText, bool show);
    void PopNativeOverlayAppearance(engine::GameObject* owner);
    void ClearNativeOverlayAppearance();

    bool IsBannerShowing() const { return _isBannerShowing; }
    BannerPosition LastBannerPosition() const { return _lastBannerPosition; }
    BaseAdsMediation* BannerMediation() const { return _bannerMediation; }
    bool IsMrecShowing() const { return _isMrecShowing; }
    BannerPosition LastMrecPosition() const { return _lastMrecPosition; }
    bool IsNativeOverlayShowing() const { return _isNativeOverlayShowing; }

    BaseAdsMediation* Primary() const { return adsMediation.get(); }
    BaseAdsMediation* Backup() const { return backupMediation.get(); }
    // The full-screen ad or consent form on screen, for the game to draw.
    AdOverlayState CurrentOverlay() const;
    // The player's answers to the drawn overlay, passed to the network showing it.
    void CloseOverlay();
    void ClickOverlay();
    void AnswerConsent();
    // A full-screen ad is up or its requester has not been answered yet: one at a time.
    bool IsFullscreenBusy() const;
    // The SDK's own full-screen ads (the maker's promotion) take the same slot: refused with a log
    // line while another is up; the release counts as the end of a full-screen ad.
    bool ClaimFullscreen(const char* what, const std::string& placement);
    void ReleaseFullscreen();

    Event<> OnRewarededReady;
    Event<int, int> OnBannerSizeChanged;  // width, height in pixels
    Event<int, int> OnMrecSizeChanged;

    int InterstitialRetryAttempt() const { return _interstitialRetryAttempt; }
    int RewardedRetryAttempt() const { return _rewardedRetryAttempt; }
    int AoaRetryAttempt() const { return _aoaRetryAttempt; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void OnPrimaryEvent(const AdNetworkEvent& e);
    void OnBackupEvent(const AdNetworkEvent& e);
    void OnFullscreenEvent(const AdNetworkEvent& e, bool fromBackup);
    void Dispatch(std::function<void()> fn);
    void FinishInterstitial(bool shown);
    void FinishRewarded();
    void FinishAoa();
    void RetryLater(double seconds, void (AdsMediationController::*load)());
    void LoadBackupFullscreen(int format);
    static int64_t NowMs();
    AdNetwork* OverlayNetwork() const;
    bool RefuseWhileBusy(const char* format, const std::string& placement);

    void UpdateBanner();
    void ShowBannerAt(BannerPosition position, bool collapsible);
    void UpdateMrec();
    void UpdateNativeOverlay();
    static void PopFrom(std::vector<BannerAppearance>& stack, engine::GameObject* owner);

    engine::Routine WaitRuntimeThenLoadInterstitial();
    engine::Routine WaitRuntimeThenLoadRewarded();
    engine::Routine WaitRemoteConfigThenLoadAoa();
    engine::Routine AvailabilityCheck();
    engine::Routine RetryRoutine(double seconds, void (AdsMediationController::*load)());
    engine::Routine FinishRewardedNextFrame();

    static inline AdsMediationController* s_instance = nullptr;
    static inline bool s_isFullScreenAdsShowing = false;
    static inline int64_t s_lastFullscreenAdsShown = 0;

    std::unique_ptr<BaseAdsMediation> adsMediation;
    std::unique_ptr<BaseAdsMediation> backupMediation;

    std::function<void(bool)> _interstitialFinished;
    std::function<void()> _rewardedShowFailed;
    std::function<void(bool)> _rewardedFinished;
    std::function<void()> _consentFinished;
    std::function<void()> _aoaFinished;
    bool gotRewarded = false;

    int _interstitialRetryAttempt = 0, _rewardedRetryAttempt = 0, _aoaRetryAttempt = 0;
    bool _lastAoaLoadFailed = false;
    std::string _loadedAoaNetwork = "none";
    std::thread::id mainThread;

    std::vector<BannerAppearance> _bannerStack, _mrecStack, _nativeOverlayStack;
    bool _shouldShowBanner = false, _shouldShowMrec = false;
    BaseAdsMediation* _bannerMediation = nullptr;
    int64_t _bannerLoadedAtMs = 0;
    bool _isBannerShowing = false;
    BannerPosition _lastBannerPosition = BannerPosition::Bottom;
    bool _isMrecShowing = false;
    BannerPosition _lastMrecPosition = BannerPosition::Bottom;
    bool _isNativeOverlayShowing = false;

    int64_t _lastInterstitialRequestSec = 0, _lastRewardedRequestSec = 0;
    bool _interstitialLoading = false, _rewardedLoading = false;
    bool _backupInterstitialLoading = false, _backupRewardedLoading = false;
    bool _interstitialInitialized = false, _rewardedInitialized = false, _aoaInitialized = false;
    bool _showingFromBackup = false;
    bool _ownFullscreen = false;
};

}  // namespace sdk
