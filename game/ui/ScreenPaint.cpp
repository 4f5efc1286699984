/*
 * Recolours an image and every entry for it in the colour list of the UIAnimation found through
 * its parents, reading only indexes that both parallel lists have.
 */
#include "game/ui/ScreenPaint.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "kit/ui/UIAnimation.h"

namespace game {

void PaintImage(engine::Image* image, engine::Color color) {
    if (!image) return;
    image->color = color;
    kit::UIAnimation* fade = image->gameObject()->GetComponentInParent<kit::UIAnimation>();
    if (!fade) return;
    for (size_t i = 0; i < fade->listImage.size() && i < fade->listColorImage.size(); ++i)
        if (fade->listImage[i].Get() == image) fade->listColorImage[i] = color;
}

}  // namespace game
