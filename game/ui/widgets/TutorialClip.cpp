#include "game/ui/widgets/TutorialClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {
namespace {

// Where things stand in the clip's frame (UI units from its centre).
constexpr engine::Vec2 HERO_START{-280, -110};
constexpr engine::Vec2 AIM_END{120, 60};      // the finger's drag, from the press point
constexpr engine::Vec2 WALL_HIT{300, 120};    // where the line meets the wall
constexpr engine::Vec2 ENEMY_AT{260, -95};

float Phase(float t, float from, float to) { return std::clamp((t - from) / (to - from), 0.0f, 1.0f); }

engine::Vec2 Lerp(engine::Vec2 a, engine::Vec2 b, float k) { return a + (b - a) * k; }

}  // namespace

void TutorialClip::Update() { Pose(static_cast<float>(std::fmod(engine::Time::unscaledTime(), LOOP))); }

void TutorialClip::Place(engine::Image* image, engine::Vec2 at, float alpha) {
    if (!image) return;
    if (auto* rt = image->GetComponent<engine::RectTransform>()) rt->anchoredPosition = at;
    image->color.a = alpha;
}

void TutorialClip::Pose(float t) {
    const bool strike = clip == "tutorial_strike";
    const engine::Vec2 goal = strike ? ENEMY_AT : WALL_HIT;
    engine::Vec2 heroAt = HERO_START;
    float fingerAlpha = 0, lineShown = 0;
    engine::Vec2 fingerAt{0, -40};

    if (clip == "tutorial_aim") {
        // Press, drag out the aim (the dotted line grows with the drag), hold.
        const float drag = Phase(t, 0.4f, 1.4f);
        fingerAlpha = t < 2.2f ? 1.0f : 0.0f;
        fingerAt = Lerp({0, -40}, engine::Vec2{0, -40} + AIM_END, drag);
        lineShown = drag;
        for (int i = 0; i < DOTS; ++i) {
            const float k = static_cast<float>(i + 1) / DOTS;
            Place(dots[i].Get(), Lerp(HERO_START, HERO_START + AIM_END * 1.6f, k), k <= lineShown ? 0.9f : 0.0f);
        }
        Place(hero.Get(), heroAt, 1);
        Place(finger.Get(), fingerAt, fingerAlpha * (t < 0.4f ? Phase(t, 0, 0.3f) : 1.0f));
        Place(wall.Get(), {WALL_HIT.x + 40, 0}, 1);
        Place(target.Get(), ENEMY_AT, 0);
        return;
    }

    // Fly and strike: the line shoots out, the hero follows it, then rests at the end.
    lineShown = Phase(t, 0.2f, 0.5f);
    const float flight = Phase(t, 0.6f, 1.3f);
    heroAt = Lerp(HERO_START, goal, flight * flight);
    for (int i = 0; i < DOTS; ++i) {
        const float k = static_cast<float>(i + 1) / DOTS;
        const engine::Vec2 at = Lerp(HERO_START, goal, k);
        // Dots the hero has passed are gone: the line shortens as the hero flies along it.
        const bool shown = k <= lineShown && k > flight * flight;
        Place(dots[i].Get(), at, shown ? 0.9f : 0.0f);
    }
    Place(hero.Get(), heroAt, 1);
    Place(finger.Get(), {0, -40}, t < 0.2f ? 1.0f : 0.0f);
    Place(wall.Get(), {WALL_HIT.x + 40, 0}, strike ? 0.0f : 1.0f);
    // The struck enemy tips away and fades once the hero reaches it.
    const float fall = strike ? Phase(t, 1.3f, 1.9f) : 1.0f;
    Place(target.Get(), ENEMY_AT + engine::Vec2{40, -20} * fall, strike ? 1.0f - fall : 0.0f);
}

}  // namespace game
