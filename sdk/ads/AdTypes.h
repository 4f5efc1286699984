#pragma once
#include <cstdint>
#include <string>

namespace sdk {

enum class BannerPosition : int32_t {
    Top = 0,
    Bottom = 1,
    Center = 2,
    TopLeft = 3,
    TopRight = 4,
    BottomLeft = 5,
    BottomRight = 6,
    CenterLeft = 7,
    CenterRight = 8
};

enum class NativeOverlaySize : int32_t { Small = 0, Medium = 1 };

enum class AdFormat : int32_t {
    Interstitial,
    Rewarded,
    RewardedInterstitial,
    AppOpen,
    Banner,
    Mrec,
    NativeOverlay
};
const char* AdFormatName(AdFormat f);

// What an ad network reports. Networks may report from any thread.
struct AdNetworkEvent {
    enum class Type { Loaded, LoadFailed, Displayed, DisplayFailed, Clicked, Closed, RewardEarned, Paid };
    Type type = Type::Loaded;
    AdFormat format = AdFormat::Interstitial;
    std::string network;  // the source that filled the request
    std::string error;
    double revenue = 0;  // USD per impression (Paid)
    std::string unitId;
    std::string placement;
};

// The full-screen advertisement on screen, as the game may draw it.
struct AdOverlayState {
    bool active = false;
    AdFormat format = AdFormat::Interstitial;
    std::string network;
    std::string placement;
    float remainingSeconds = 0;
    float totalSeconds = 0;
    // Seconds from the start after which the player may close it (rewarded: at once, forfeiting the
    // reward; a negative value: never, it closes by itself).
    float closableAfterSeconds = -1;
    bool rewarded = false;
    bool consentForm = false;
};

struct PixelPosition {
    int x = 0, y = 0;
};

}  // namespace sdk
