#include "engine/ui/Text.h"

#include <algorithm>
#include <cstdint>

#include "engine/ui/UiDrawSink.h"

namespace engine {

namespace {

// Without a font: half an em per narrow character, a full em per wide (CJK, kana, hangul, full-width)
// one, and 1.2 em per line. Close enough for layout before the renderer is up, and deterministic.
class FixedAdvanceMeasurer final : public TextMeasurer {
  public:
    Vec2 Measure(std::string_view s, float size) const override {
        if (s.empty()) return {0, 0};
        float line = 0, widest = 0;
        int lines = 1;
        for (size_t i = 0; i < s.size();) {
            const auto c = static_cast<unsigned char>(s[i]);
            uint32_t cp = c;
            size_t len = 1;
            if (c >= 0xF0)
                len = 4;
            else if (c >= 0xE0)
                len = 3;
            else if (c >= 0xC0)
                len = 2;
            if (len > 1 && i + len <= s.size()) {
                cp = c & (0x7F >> len);
                for (size_t k = 1; k < len; ++k)
                    cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
            } else {
                len = 1;  // stray byte: count it as one narrow character
            }
            i += len;
            if (cp == '\n') {
                widest = std::max(widest, line);
                line = 0;
                ++lines;
                continue;
            }
            const bool wide = (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
                              (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
                              (cp >= 0xFF00 && cp <= 0xFF60) || (cp >= 0x20000 && cp <= 0x3FFFD);
            line += wide ? size : size * 0.5f;
        }
        widest = std::max(widest, line);
        return {widest, size * 1.2f * static_cast<float>(lines)};
    }
};

const FixedAdvanceMeasurer kDefault;
const TextMeasurer* installed = nullptr;

}  // namespace

void Text::SetMeasurer(const TextMeasurer* m) {
    installed = m;
}
const TextMeasurer& Text::Measurer() {
    return installed ? *installed : kDefault;
}

Vec2 Text::PreferredSize() const {
    return Measurer().Measure(text, static_cast<float>(fontSize));
}

}  // namespace engine
