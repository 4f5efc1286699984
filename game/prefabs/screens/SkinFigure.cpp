#include "game/prefabs/screens/SkinFigure.h"

#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/prefabs/ui/UiKit.h"
#include "game/ui/SkinCanvasCatalog.h"

namespace game {
namespace {

using engine::Color;
using engine::Transform;
using engine::Vec2;

engine::Image* Part(Transform* parent, const char* name, Vec2 pos, Vec2 size, Color c,
                    const char* sprite = "", float rotation = 0) {
    engine::Image* img = UiKit::Box(parent, name, pos, size, c, sprite);
    img->raycastTarget = false;
    if (rotation != 0) img->transform()->SetLocalEulerAngles({0, 0, rotation});
    return img;
}

}  // namespace

engine::GameObject* SkinFigure(engine::Transform* parent, CharacterKey key) {
    const CharacterAsset::Look& look = SkinCanvasCatalog::Asset(key).look;
    const Color body = look.body;
    const Color dark = look.accent;
    engine::RectTransform* root =
        UiKit::Element(parent, std::string("Model_") + CharacterKeyName(key), {}, {1.2f, 2.131f});
    Transform* t = root->transform();
    for (int side = -1; side <= 1; side += 2)
        for (int i = 0; i < 3; ++i)
            Part(t, "Leg", {side * 0.42f, 0.05f - 0.22f * i}, {0.62f, 0.07f}, dark, "round",
                 side * (25.0f - 25.0f * i));
    Part(t, "Body", {0, -0.25f}, {0.62f, 0.95f}, body, "round");
    Part(t, "Belt", {0, -0.28f}, {0.62f, 0.08f}, dark);
    Part(t, "Head", {0, 0.62f}, {0.62f, 0.66f}, body, "circle");
    Part(t, "EyeL", {-0.14f, 0.66f}, {0.18f, 0.12f}, look.eyes, "circle", 20);
    Part(t, "EyeR", {0.14f, 0.66f}, {0.18f, 0.12f}, look.eyes, "circle", -20);
    Part(t, "FootL", {-0.16f, -0.86f}, {0.2f, 0.36f}, dark, "round");
    Part(t, "FootR", {0.16f, -0.86f}, {0.2f, 0.36f}, dark, "round");
    return root->gameObject();
}

}  // namespace game
