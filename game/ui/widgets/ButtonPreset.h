#pragma once
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/AnimationCurve.h"

namespace game {

// Press animation shared by many buttons.
struct ButtonPreset {
    float scaleDown = 0.8f;
    float duration = 0.2f;
    engine::AnimationCurve curve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);

    // The preset every button uses unless its template names another.
    static const ButtonPreset& Default();
    // {"scaleDown":0.8,"duration":0.2,"curve":[...]}; absent fields keep their defaults. Bad
    // fields are logged naming `where` and keep their defaults.
    static ButtonPreset FromJson(const nlohmann::json& j, std::string_view where);
};

}  // namespace game
