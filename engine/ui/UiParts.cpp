/*
 * Sorts one object's components into typed slots, the first match of each type winning, and picks
 * the raycast target from the image and text slots.
 */
#include "engine/ui/UiParts.h"

#include <typeinfo>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

UiParts::UiParts(const GameObject* go) {
    for (const auto& up : go->components()) {
        Component* c = up.get();
        if (c->IsDestroyPending()) continue;
        const std::type_info& t = typeid(*c);
        // The rect is matched before the enabled test, so a disabled RectTransform still places
        // its element, while disabled images, texts, groups and masks leave their slots null.
        if (t == typeid(RectTransform)) {
            if (!rect) rect = static_cast<RectTransform*>(c);
        } else if (!c->enabled()) {
            continue;
        } else if (t == typeid(Image)) {
            if (!image) image = static_cast<Image*>(c);
        } else if (t == typeid(Text)) {
            if (!text) text = static_cast<Text*>(c);
        } else if (t == typeid(CanvasGroup)) {
            if (!group) group = static_cast<CanvasGroup*>(c);
        } else if (t == typeid(RectMask2D)) {
            if (!mask) mask = static_cast<RectMask2D*>(c);
        }
    }
}

Graphic* UiParts::RaycastTarget() const {
    if (image && image->raycastTarget) return image;
    if (text && text->raycastTarget) return text;
    return nullptr;
}

}  // namespace engine
