/*
 * Parses a hex colour string digit by digit, returning the fallback on a wrong length or a non-hex
 * character.
 */
#include "engine/render/ColorUtil.h"

namespace engine::ColorUtil {

Color FromHex(std::string_view hex, Color fallback) {
    if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
    if (hex.size() != 6 && hex.size() != 8) return fallback;
    uint32_t v = 0;
    for (char ch : hex) {
        int d = (ch >= '0' && ch <= '9')   ? ch - '0'
                : (ch >= 'a' && ch <= 'f') ? ch - 'a' + 10
                : (ch >= 'A' && ch <= 'F') ? ch - 'A' + 10
                                           : -1;
        if (d < 0) return fallback;
        // Each digit shifts the earlier ones up four bits: "1A" gives 1, then 16 + 10 = 26.
        v = (v << 4) | static_cast<uint32_t>(d);
    }
    return hex.size() == 6 ? Rgb(v) : Color::FromRgba(v);
}

}  // namespace engine::ColorUtil
