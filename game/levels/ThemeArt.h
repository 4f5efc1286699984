#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "game/levels/LevelFile.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// A level theme as content/themes/<name>.json gives it: the backdrop's kind and palette, the look of
// each surface role (the level's palette names) and the theme's music.
struct ThemeLook {
    struct Surface {
        std::string role;   // "ground", "wall", "ceiling", "platform", "wood", "metal", "danger", "accent"
        std::string style;  // "bricks", "concrete", "plates", "planks", "ribs", "tiles", "grate", "hazard"
        engine::Color color, line, edge;
    };
    std::string name;
    std::string backdrop;  // "skyline", "racks", "tanks", "arches"
    engine::Color skyBottom, skyTop, far, mid, light, glow;
    std::vector<Surface> surfaces;
    std::string music;  // relative to content/ ("music/rooftops.ogg")

    const Surface* Find(std::string_view role) const;
};

// Draws a theme: the parallax backdrop behind the level and the procedural detail of its surfaces
// (courses of brick, plate seams and rivets, planks, edge highlights, contact shadows). All of it is
// made once when the level is built and drawn as a few batched renderers.
class ThemeArt {
  public:
    // The theme of that name, read once; an unreadable file is logged and the built-in night roofs
    // stand in, so a level always has a look.
    static const ThemeLook& Get(std::string_view theme);

    // The backdrop's layers under `parent`, covering the camera's travel from minY to maxY; `startY`
    // is where the camera starts. Each layer carries a Background with its own parallax.
    static engine::GameObject* BuildBackdrop(const ThemeLook& look, engine::Transform* parent, float minY,
                                             float maxY, float startY);
    // Recolours a built piece of geometry by its palette role and adds its surface detail. Shapes
    // with a colour of their own and no palette name keep their look.
    static void DressShape(const ThemeLook& look, const LevelFile::Shape& shape, engine::GameObject* go);
};

}  // namespace game
