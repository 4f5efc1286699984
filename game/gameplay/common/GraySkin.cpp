/*
 * Fades a body to grey by writing a rising amount into a material and recolouring the renderers
 * from it. SetGrayMaterial records the renderers' colours and starts Fade, which raises the amount
 * in physics steps; LateUpdate reads the amount back and repaints. The amount lives in the
 * material, so bodies on the shared one change together.
 */
#include "game/gameplay/common/GraySkin.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/Renderer.h"

namespace game {

float GrayMaterial::GetFloat(std::string_view property) const {
    return property == GRAY_SCALE_AMOUNT ? grayScaleAmount_ : 0.0f;
}

void GrayMaterial::SetFloat(std::string_view property, float value) {
    if (property == GRAY_SCALE_AMOUNT) grayScaleAmount_ = std::clamp(value, 0.0f, 1.0f);
}

const std::shared_ptr<GrayMaterial>& GrayMaterial::Shared() {
    static const std::shared_ptr<GrayMaterial> shared = std::make_shared<GrayMaterial>();
    return shared;
}

// Blends towards luminance and keeps alpha: pure red at amount 0.5 has l = 0.299 and gives about
// (0.65, 0.15, 0.15).
engine::Color GraySkin::Gray(engine::Color c, float amount) {
    const float l = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    return {c.r + (l - c.r) * amount, c.g + (l - c.g) * amount, c.b + (l - c.b) * amount, c.a};
}

void GraySkin::SetGrayMaterial() {
    if (!grayMaterial) return;
    // Colours are recorded once; a second pass would take already greyed ones as the originals.
    if (!worn_) {
        // The body's parts keep their own colours; the material decides how grey they are drawn.
        std::vector<engine::Renderer*> parts;
        gameObject()->GetComponentsInChildren(parts, true);
        originals_.clear();
        for (auto* r : parts) originals_.emplace_back(r, r->color);
        worn_ = true;
    }
    StopAllCoroutines();
    if (gameObject()->activeInHierarchy()) StartCoroutine(Fade());
}

engine::Routine GraySkin::Fade() {
    GrayMaterial* m = grayMaterial.get();
    for (float t = 0; t < duration; t += engine::Time::fixedDeltaTime) {
        m->SetFloat(GrayMaterial::GRAY_SCALE_AMOUNT, t / duration);
        co_await engine::WaitForFixedUpdate{};
    }
    // The loop stops short of 1, and with a zero duration this is the only step.
    m->SetFloat(GrayMaterial::GRAY_SCALE_AMOUNT, 1);
}

void GraySkin::LateUpdate() {
    if (!worn_ || !grayMaterial) return;
    const float amount = grayMaterial->GetFloat(GrayMaterial::GRAY_SCALE_AMOUNT);
    for (auto& [ref, original] : originals_)
        if (engine::Renderer* r = ref.Get()) r->color = Gray(original, amount);
}

}  // namespace game
