/*
 * Draws a character as a still canvas figure made of the coloured shapes that HeroLook::Build
 * returns for its look. For each part, the bone's place is found by adding offsets up the parent
 * chain, and the part is turned about that place by the bone's pose angle. The parts are then
 * sorted by depth and created as UI boxes under one root element, which is returned.
 */
#include "game/prefabs/screens/SkinFigure.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/prefabs/hero/HeroLook.h"
#include "game/prefabs/ui/UiKit.h"
#include "game/ui/SkinCanvasCatalog.h"

namespace game {
namespace {

using engine::Vec2;

// The stand pose: limb angles (degrees, counter-clockwise in the figure plane) of a hero at ease.
float PoseAngle(const char* bone) {
    if (std::strcmp(bone, "ArmR") == 0) return 28;
    if (std::strcmp(bone, "ArmL") == 0) return -22;
    if (std::strcmp(bone, "LegR") == 0) return 10;
    if (std::strcmp(bone, "LegL") == 0) return -8;
    return 0;
}

struct Placed {
    Vec2 at;  // the bone's origin in the figure plane
    float depth = 0;
    float angle = 0;
};

// Sums the local offsets from the bone up to its root. The figure is seen from the side: local z
// becomes x, y stays y, and local x becomes depth. Offsets are added unrotated, so a pose angle
// turns only parts attached to that very bone. An unknown name ends the walk with the sum so far.
Placed Place(const char* bone) {
    Placed p;
    const auto& bones = HeroLook::Bones();
    for (const char* name = bone; name;) {
        const HeroLook::Bone* b = nullptr;
        for (const auto& x : bones)
            if (std::strcmp(x.name, name) == 0) b = &x;
        if (!b) break;
        p.at += Vec2{b->local.z, b->local.y};
        p.depth += b->local.x;
        name = b->parent;
    }
    p.angle = PoseAngle(bone);
    return p;
}

Vec2 Turn(Vec2 v, float deg) {
    const float a = deg * engine::Mathf::Deg2Rad, c = std::cos(a), s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

const char* SpriteOf(FigurePart::Shape s) {
    switch (s) {
        case FigurePart::Shape::Ellipse:
            return "circle";
        case FigurePart::Shape::Pill:
            return "pill";
        case FigurePart::Shape::Triangle:
            return "triangle";
        case FigurePart::Shape::Box:
            break;
    }
    return "";
}

constexpr float SCALE = 1.8f;  // figure units -> canvas units of the 2.131-tall stand
constexpr Vec2 FIGURE_CENTER{0, 0.02f};

}  // namespace

engine::GameObject* SkinFigure(engine::Transform* parent, CharacterKey key) {
    const CharacterAsset::Look& look = SkinCanvasCatalog::Asset(key).look;
    engine::RectTransform* root =
        UiKit::Element(parent, std::string("Model_") + CharacterKeyName(key), {}, {1.2f, 2.131f});
    std::vector<FigurePart> parts;
    HeroLook::Build(look, parts);
    struct Item {
        const FigurePart* part;
        Placed placed;
        float key;
    };
    std::vector<Item> items;
    items.reserve(parts.size());
    for (const FigurePart& p : parts) {
        const Placed placed = Place(p.bone);
        // The layer is scaled and added to the depth, so it orders parts that share the same
        // depth.
        items.push_back({&p, placed, placed.depth + static_cast<float>(p.layer) * FigureArt::LAYER_BIAS});
    }
    // Canvas children draw in order: far parts first, as the world figure sorts by depth.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.key < b.key; });
    for (const Item& it : items) {
        const FigurePart& p = *it.part;
        // Unscaled example: an unturned point at {0, 1.02} becomes {0, 1} after centring and {0,
        // 1.8} on the canvas.
        const Vec2 at = (it.placed.at + Turn(p.center, it.placed.angle) - FIGURE_CENTER) * SCALE;
        engine::Image* img =
            UiKit::Box(root->transform(), "Part", at, p.size * SCALE, p.color, SpriteOf(p.shape));
        img->raycastTarget = false;
        const float rot = p.angle + it.placed.angle;
        if (rot != 0) img->transform()->SetLocalEulerAngles({0, 0, rot});
    }
    return root->gameObject();
}

}  // namespace game
