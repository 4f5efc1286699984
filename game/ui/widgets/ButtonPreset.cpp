/*
 * Supplies the numbers of the button press animation, either one shared default or a preset read
 * from JSON in which each field is checked on its own.
 */
#include "game/ui/widgets/ButtonPreset.h"

#include <string>

#include <nlohmann/json.hpp>

#include "kit/debug/HBDebug.h"

namespace game {

// The static is built on the first call and lives until exit, so callers may hold on to the
// reference.
const ButtonPreset& ButtonPreset::Default() {
    static const ButtonPreset preset{};
    return preset;
}

ButtonPreset ButtonPreset::FromJson(const nlohmann::json& j, std::string_view where) {
    ButtonPreset p;
    if (!j.is_object()) {
        kit::HBDebug::LogError(std::string(where) + ": a button preset must be an object");
        return p;
    }
    auto number = [&](const char* key, float& out) {
        auto it = j.find(key);
        if (it == j.end()) return;
        // Zero is accepted: with a duration of 0, GButton skips its loop and sets the end scale at
        // once.
        if (it->is_number() && it->get<float>() >= 0)
            out = it->get<float>();
        else
            kit::HBDebug::LogError(std::string(where) + ": \"" + key + "\" must be a number >= 0");
    };
    number("scaleDown", p.scaleDown);
    number("duration", p.duration);
    if (auto it = j.find("curve"); it != j.end())
        engine::AnimationCurve::FromJson(*it, std::string(where) + ".curve", p.curve);
    return p;
}

}  // namespace game
