#pragma once
#include "engine/core/GameObject.h"

namespace engine {

class RectTransform;
class CanvasGroup;
class RectMask2D;
class Image;
class Text;
class Graphic;

// The UI components of one object, found in a single pass. The drawing walk and the ray cast visit
// every element every frame, so the types are matched exactly (they are final) instead of through
// repeated dynamic casts over the component list.
struct UiParts {
    RectTransform* rect = nullptr;
    CanvasGroup* group = nullptr;  // only when enabled
    RectMask2D* mask = nullptr;    // only when enabled
    Image* image = nullptr;        // only when enabled
    Text* text = nullptr;          // only when enabled

    explicit UiParts(const GameObject* go);
    // The graphic that catches the pointer here: the image, else the text, when it is a raycast target.
    Graphic* RaycastTarget() const;
};

}  // namespace engine
