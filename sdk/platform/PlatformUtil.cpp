/*
 * Stores the display density that getDpi and the device scale are computed from.
 */
#include "sdk/platform/PlatformUtil.h"

#include "sdk/util/HDebug.h"

namespace sdk {

int PlatformUtil::getDpi() {
    return static_cast<int>(dpi_);
}
void PlatformUtil::SetDpi(float dpi) {
    // Zero or a negative density falls back to 160, a scale of 1.
    dpi_ = dpi > 0 ? dpi : 160.0f;
}

bool PlatformUtil::OpenAppSettings() {
    HDebug::LogWarning("this system has no app settings screen to open");
    return false;
}

}  // namespace sdk
