/*
 * Gives each ad format a fixed lower-case name, used in the ad trace; a value outside the enum
 * passes through the switch and yields "unknown", so the result is never null.
 */
#include "sdk/ads/AdTypes.h"

namespace sdk {

const char* AdFormatName(AdFormat f) {
    switch (f) {
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::RewardedInterstitial:
            return "rewarded_interstitial";
        case AdFormat::AppOpen:
            return "app_open";
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Mrec:
            return "mrec";
        case AdFormat::NativeOverlay:
            return "native_overlay";
    }
    return "unknown";
}

}  // namespace sdk
