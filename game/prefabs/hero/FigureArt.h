#pragma once
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"

namespace engine {
class Transform;
class Renderer;
}  // namespace engine

namespace game {

// An opaque colour from 0xRRGGBB, as the figures' palettes are written.
constexpr engine::Color Hex(unsigned rgb) {
    return engine::Color::FromRgba((rgb << 8) | 0xff);
}

// One flat part of a character drawn in profile. Shapes lie in the figure plane of a bone: u runs
// along the facing, v up. Parts of one figure are ordered by `layer` (higher draws over lower).
struct FigurePart {
    enum class Shape : unsigned char { Ellipse, Pill, Triangle, Box };
    Shape shape = Shape::Ellipse;
    const char* bone = "";
    engine::Vec2 center;
    engine::Vec2 size{0.1f, 0.1f};  // a pill's size is its length by its width; a triangle's apex is +v
    float angle = 0;                // degrees, counter-clockwise
    engine::Color color;
    int layer = 0;
};

// Builders for parts, and the one place that turns them into world renderers, so the hero, the
// enemies, the bosses and the shop's figure are drawn alike.
class FigureArt {
  public:
    // Sort offset per layer, in world units (well below the spacing of a rig's near and far limbs).
    static constexpr float LAYER_BIAS = 0.0015f;

    static FigurePart Ellipse(const char* bone, engine::Vec2 c, engine::Vec2 size, engine::Color color,
                              int layer, float angle = 0);
    // A round-ended bar from a to b.
    static FigurePart Pill(const char* bone, engine::Vec2 a, engine::Vec2 b, float width, engine::Color color,
                           int layer);
    static FigurePart Tri(const char* bone, engine::Vec2 c, engine::Vec2 size, engine::Color color, int layer,
                          float angle = 0);
    static FigurePart Box(const char* bone, engine::Vec2 c, engine::Vec2 size, engine::Color color, int layer,
                          float angle = 0);

    // The part's outline in its bone's figure plane (counter-clockwise).
    static void Outline(const FigurePart& part, std::vector<engine::Vec2>& out);
    // Adds one flat polygon renderer per part to the bone of that name under `root` (root included),
    // extruded by `depth`. Parts naming no bone there are skipped with a warning. Returns the count.
    static int AddRenderers(engine::Transform* root, const std::vector<FigurePart>& parts, float depth = 0,
                            std::vector<engine::Renderer*>* made = nullptr);
    // Finds a descendant (or `root`) by name, depth first.
    static engine::Transform* FindDeep(engine::Transform* root, const char* name);

    static engine::Color Shade(engine::Color c, float k);  // k < 1 darker, > 1 lighter
};

}  // namespace game
