#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vec3.h"
#include "game/common/CharacterAsset.h"
#include "game/prefabs/hero/FigureArt.h"

namespace game {

// The hero's figure for one skin's look: palette, pattern and accessories turned into flat parts on
// the hero rig's bones. The in-game hero and the shop's figure are both drawn from it.
class HeroLook {
  public:
    struct Bone {
        const char* name;
        const char* parent;  // null for the root
        engine::Vec3 local;  // x is towards the camera, y up, z along the facing
    };
    // The hero rig, parent before child.
    static const std::vector<Bone>& Bones();

    // Appends the figure's parts; names Validate rejects are left out.
    static void Build(const CharacterAsset::Look& look, std::vector<FigurePart>& out);
    // False with `error` naming the field ("look.accessories[2]: unknown accessory \"wings\"; ...").
    static bool Validate(const CharacterAsset::Look& look, std::string& error);
    // The message for a skin file whose look does not validate ("<file>: <error>"), or empty.
    static std::string Problem(const CharacterAsset::Look& look, const std::string& file);

    static const std::vector<std::string_view>& Patterns();
    static const std::vector<std::string_view>& Accessories();
};

}  // namespace game
