#pragma once
#include <string>

#include "engine/math/Vec2.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class TextMeasurer;

// A UTF-8 label. No best fit: the text is drawn at fontSize (canvas units) and may overflow its rect.
class Text final : public Graphic {
  public:
    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;

    Text() { raycastTarget = false; }

    // Size of the text at its font size, through the installed measurer.
    Vec2 PreferredSize() const;
    float preferredWidth() const { return PreferredSize().x; }
    float preferredHeight() const { return PreferredSize().y; }

    // The renderer installs its font-backed measurer; nullptr restores the built-in estimate.
    static void SetMeasurer(const TextMeasurer* m);
    static const TextMeasurer& Measurer();
};

}  // namespace engine
