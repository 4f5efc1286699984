#pragma once
#include <vector>

#include "game/prefabs/hero/FigureArt.h"

namespace game {

// The normal enemies' figures and weapons, drawn in profile on the enemy rig (Hips, Spine, Head,
// ArmR > ForeArmR > HandR, ArmL, LegL, LegR). Each kind has its own outfit and head wear, so a
// player tells a gunner from a swordsman before it moves.
class EnemyArt {
  public:
    enum class Kind { Sword, Axe, Shield, Gun, GunSword, Bomb };

    static void Body(Kind kind, std::vector<FigurePart>& out);
    // Weapon parts, each on the object the weapon lives on (its name is the part's bone).
    static void Sword(const char* bone, bool sheathed, std::vector<FigurePart>& out);
    static void Axe(const char* bone, std::vector<FigurePart>& out);
    static void Shield(const char* bone, float width, float height, std::vector<FigurePart>& out);
    static void Pistol(const char* bone, std::vector<FigurePart>& out);
    static void Rifle(const char* bone, std::vector<FigurePart>& out);
    static void Bomb(const char* bone, float radius, std::vector<FigurePart>& out);
    static void Exclamation(const char* bone, std::vector<FigurePart>& out);
};

}  // namespace game
