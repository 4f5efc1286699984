#pragma once
#include <string>

#include "engine/math/Vec2.h"

namespace app::editor {

// One input the editor reacts to, from the window or from a script. Points are window pixels from
// the top-left.
struct EditorInput {
    enum class Kind { PointerDown, PointerMove, PointerUp, Wheel, KeyDown, KeyUp, Text };
    enum class Button { Left, Middle, Right };
    Kind kind = Kind::PointerMove;
    Button button = Button::Left;
    engine::Vec2 at;
    float wheel = 0;     // steps, positive away from the user (zoom in)
    std::string key;     // lower-case key name: "a", "1", "delete", "return", "escape", "space", "f1" …
    bool ctrl = false, shift = false, alt = false;
    std::string text;    // typed text (UTF-8)
};

}  // namespace app::editor
