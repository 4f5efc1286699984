/*
 * Fades a tint and a dark rim in while the time scale is below SLOW, and out again otherwise.
 * LateUpdate moves strength towards its target, and Draw scales the opacity of the tint and rim by
 * it.
 */
#include "game/gameplay/camera/SlowMotionCue.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderTypes.h"

namespace game {

void SlowMotionCue::LateUpdate() {
    const float target = engine::Time::timeScale() < SLOW ? 1.0f : 0.0f;
    // A full fade takes a sixth of a second, or about ten frames at 60 per second. Unscaled time
    // keeps the slow motion from slowing its own cue.
    const float step = engine::Time::unscaledDeltaTime() * 6;
    strength = target > strength ? std::min(target, strength + step) : std::max(target, strength - step);
}

void SlowMotionCue::Draw(engine::RenderQueue& q) {
    if (strength <= 0.01f) return;
    const float w = q.view().width, h = q.view().height;
    // Based on the shorter side, so the rim is equally wide all round: about 238 pixels on a 1080
    // by 1920 view.
    const float band = std::min(w, h) * 0.22f;
    const auto rgba = [](float r, float g, float b, float a) { return engine::ToRgba8({r, g, b, a}); };
    const engine::Rgba8 tint = rgba(0.55f, 0.62f, 0.75f, 0.16f * strength);
    // Both ends share one colour and differ only in alpha, so the gradient fades without shifting
    // hue.
    const engine::Rgba8 edge = rgba(0.02f, 0.03f, 0.08f, 0.55f * strength),
                        clear = rgba(0.02f, 0.03f, 0.08f, 0);
    q.BeginPrimitive(q.view().nearClip, 1000);
    // A cool wash over the whole view: colours read flatter, like a held breath.
    int i = q.AddVertex({0, 0}, tint);
    q.AddVertex({w, 0}, tint);
    q.AddVertex({w, h}, tint);
    q.AddVertex({0, h}, tint);
    q.AddTriangle(i, i + 1, i + 2);
    q.AddTriangle(i, i + 2, i + 3);
    // The vignette: four bands from dark at the rim to clear inside (corners overlap, darker still).
    const engine::Vec2 outer[4][2] = {{{0, 0}, {w, 0}}, {{w, 0}, {w, h}}, {{w, h}, {0, h}}, {{0, h}, {0, 0}}};
    const engine::Vec2 inner[4][2] = {{{0, band}, {w, band}},
                                      {{w - band, 0}, {w - band, h}},
                                      {{w, h - band}, {0, h - band}},
                                      {{band, h}, {band, 0}}};
    for (int s = 0; s < 4; ++s) {
        const int v = q.AddVertex(outer[s][0], edge);
        q.AddVertex(outer[s][1], edge);
        // The inner points go in reverse order so that the four vertices run around the band; the
        // two triangles then share a diagonal and fill it.
        q.AddVertex(inner[s][1], clear);
        q.AddVertex(inner[s][0], clear);
        q.AddTriangle(v, v + 1, v + 2);
        q.AddTriangle(v, v + 2, v + 3);
    }
    q.EndPrimitive();
}

}  // namespace game
