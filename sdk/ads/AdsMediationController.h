#pragma once
#include <array>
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
    static int64_t MillisecondsFromLastFullscreenAdsShown();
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
    const std::string& LoadedAoaNetwork() const { return loadedAoaNetwork_; }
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

    bool IsBannerShowing() const { return display_[BANNER].showing; }
    BannerPosition LastBannerPosition() const { return display_[BANNER].lastPosition; }
    BaseAdsMediation* BannerMediation() const { return bannerMediation_; }
    bool IsMrecShowing() const { return display_[MREC].showing; }
    BannerPosition LastMrecPosition() const { return display_[MREC].lastPosition; }
    bool IsNativeOverlayShowing() const { return display_[NATIVE_OVERLAY].showing; }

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

    Event<> OnRewardedReady;
    Event<int, int> OnBannerSizeChanged;  // width, height in pixels
    Event<int, int> OnMrecSizeChanged;

    int InterstitialRetryAttempt() const { return fullscreen_[INTERSTITIAL].retryAttempt; }
    int RewardedRetryAttempt() const { return fullscreen_[REWARDED].retryAttempt; }
    int AoaRetryAttempt() const { return fullscreen_[APP_OPEN].retryAttempt; }

    // The hub's timings.
    static constexpr double RUNTIME_WAIT_SECONDS = 5;  // first loads wait at most this for the runtime ids
    static constexpr float AVAILABILITY_CHECK_SECONDS = 45;  // how often unanswered loads are looked at
    static constexpr int64_t STALE_REQUEST_SECONDS = 60;     // a load with no ad after this is asked again
    static constexpr float REMOTE_CONFIG_WAIT_SECONDS = 3;  // app-open loads wait at most this for the config
    static constexpr int64_t MEDIATION_BANNER_HOLD_MS =
        7000;  // a fallen-back banner stays this long at least

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    // The full-screen formats, loaded ahead of need, and the display formats, shown on request.
    enum Fullscreen : int { INTERSTITIAL, REWARDED, APP_OPEN, FULLSCREEN_COUNT };
    enum Display : int { BANNER, MREC, NATIVE_OVERLAY, DISPLAY_COUNT };

    struct FullscreenState {
        bool initialized = false;
        bool loading = false;        // a request to the mediation is out
        bool backupLoading = false;  // a request to the second network is out
        int retryAttempt = 0;
        int64_t lastRequestSec = 0;
        // The requester's answers while its ad is up (app-open ads ignore the flag).
        std::function<void(bool)> finished;
        std::function<void()> showFailed;
    };
    struct DisplayState {
        std::vector<BannerAppearance> stack;  // the top request wins
        bool shouldShow = false;
        bool showing = false;
        BannerPosition lastPosition = BannerPosition::Bottom;
    };

    static Fullscreen FormatOf(AdFormat f);
    static bool Available(const BaseAdsMediation* m, Fullscreen f);
    static const char* Name(Fullscreen f);
    // The network to show from: the mediation when it has an ad, else the second one when allowed.
    BaseAdsMediation* ShowSource(Fullscreen f) const;
    bool IsAvailable(Fullscreen f) const;
    std::string LoadedNetwork(Fullscreen f) const;
    void Load(Fullscreen f);
    void Show(Fullscreen f, const std::string& placement);
    void Finish(Fullscreen f, bool result);
    void FailToShow(Fullscreen f);

    void OnAdEvent(const AdNetworkEvent& e, bool fromBackup);
    void OnFullscreenEvent(const AdNetworkEvent& e, bool fromBackup);
    void OnAoaEvent(const AdNetworkEvent& e);
    void OnBannerEvent(const AdNetworkEvent& e, bool fromBackup);
    void Dispatch(std::function<void()> fn);
    void FinishRewarded();
    void RetryLater(double seconds, Fullscreen f);
    void LoadBackupFullscreen(Fullscreen f);
    static int64_t NowMs();
    AdNetwork* OverlayNetwork() const;
    bool RefuseWhileBusy(const char* format, const std::string& placement);

    void Push(Display d, BannerAppearance a, std::optional<bool> shouldShow);
    void Pop(Display d, engine::GameObject* owner, std::optional<bool> shouldShow);
    void Update(Display d);
    void UpdateBanner();
    void ShowBannerAt(BannerPosition position, bool collapsible);
    void UpdateMrec();
    void UpdateNativeOverlay();

    engine::Routine WaitRuntimeThenLoad(Fullscreen f);
    engine::Routine WaitRemoteConfigThenLoadAoa();
    engine::Routine AvailabilityCheck();
    engine::Routine RetryRoutine(double seconds, Fullscreen f);
    engine::Routine FinishRewardedNextFrame();

    static inline AdsMediationController* s_instance = nullptr;
    static inline bool s_isFullScreenAdsShowing = false;
    static inline int64_t s_lastFullscreenAdsShown = 0;

    std::unique_ptr<BaseAdsMediation> adsMediation;
    std::unique_ptr<BaseAdsMediation> backupMediation;

    std::array<FullscreenState, FULLSCREEN_COUNT> fullscreen_;
    std::array<DisplayState, DISPLAY_COUNT> display_;
    std::function<void()> consentFinished_;
    bool gotRewarded = false;
    bool lastAoaLoadFailed_ = false;
    std::string loadedAoaNetwork_ = "none";
    std::thread::id mainThread;

    BaseAdsMediation* bannerMediation_ = nullptr;
    int64_t bannerLoadedAtMs_ = 0;
    bool ownFullscreen_ = false;  // the SDK's own full-screen ad holds the slot
};

}  // namespace sdk
