#pragma once
#include <vector>

#include "engine/math/Vec2.h"
#include "game/prefabs/hero/FigureArt.h"

namespace game {

// The mini-bosses drawn in profile on the boss rig: Body at the figure's feet, Head, and the arm
// chain Arm > ForeArm > Hand, with `elbow` and `hand` the rest offsets of ForeArm (from Arm) and
// Hand (from ForeArm) in the figure plane. Bosses stand taller than the normal enemies.
class BossArt {
  public:
    struct Arm {
        engine::Vec2 shoulder, elbow, hand;  // positions in the figure plane
    };
    static void Goblin(const Arm& arm, std::vector<FigurePart>& out);
    static void Hoverboard(const char* bone, std::vector<FigurePart>& out);
    static void PumpkinBomb(const char* bone, float radius, std::vector<FigurePart>& out);
    static void Venom(const Arm& arm, std::vector<FigurePart>& out);
    static void Docter(const Arm& arm, std::vector<FigurePart>& out);
};

}  // namespace game
