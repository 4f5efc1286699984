/*
 * Keeps the shared list of enabled renderers that drawing walks through All, and works out the
 * pose each is drawn at.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ColorUtil.h"
#include "engine/render/PoseProvider.h"

namespace engine {

void Renderer::SetColorRgb(uint32_t rgb) {
    color = ColorUtil::Rgb(rgb).WithAlpha(color.a);
}

const std::vector<Renderer*>& Renderer::All() {
    if (holes_) {
        holes_ = false;
        std::erase(renderers_, nullptr);
        // With A, B, C listed and B disabled, the list held A, null, C; C's index_ now goes from 2
        // to 1, so its own OnDisable clears the right place.
        for (size_t i = 0; i < renderers_.size(); ++i) renderers_[i]->index_ = static_cast<int32_t>(i);
    }
    return renderers_;
}

void Renderer::OnEnable() {
    if (index_ >= 0) return;
    index_ = static_cast<int32_t>(renderers_.size());
    renderers_.push_back(this);
}

void Renderer::OnDisable() {
    if (index_ < 0) return;
    // No element shifts, so a loop over All() survives a disable midway, but it must skip nulls.
    renderers_[static_cast<size_t>(index_)] = nullptr;
    index_ = -1;
    holes_ = true;
}

void Renderer::DrawPose(Vec3& position, Quat& rotation, Vec3& scale) const {
    const Transform* t = transform();
    // Scale is the transform's even when a provider gives the pose.
    scale = t->lossyScale();
    if (poseProvider_) {
        poseProvider_->DrawnPose(*t, position, rotation);
    } else {
        position = t->position();
        rotation = t->rotation();
    }
}

}  // namespace engine
