#pragma once
#include <string>
#include <vector>

#include "engine/math/Vec2.h"
#include "game/editor/PieceId.h"
#include "game/levels/LevelFile.h"

namespace game::editor {

// One finding about the level as it stands, with where to draw its marker.
struct LiveCheck {
    enum class Kind {
        Overlap,      // two geometry pieces (or an object and geometry) overlap
        HeroInside,   // the hero's start lies inside geometry
        SightLine,    // an enemy sees the hero's start (secondsToHurt says how soon it would hurt)
        IdleHurt,     // ... and would hurt an untouched hero within IDLE_SECONDS: the level is unfair
        Unreachable,  // an enemy the hero's line cannot reach from anywhere it can stand
    };
    Kind kind = Kind::Overlap;
    std::string label;  // short, for the canvas: "overlap", "sees start 1.8 s"
    engine::Vec2 at;    // where the marker goes
    std::vector<PieceId> pieces;
    float secondsToHurt = -1;  // SightLine / IdleHurt: estimated, from play start
    engine::Vec2 from, to;     // SightLine / IdleHurt: the line seen along
};

// Checks computed from the typed level alone (no engine, no physics world): cheap enough to run after
// every edit (a shipped level takes well under a millisecond).
class LiveChecks {
  public:
    // The rule the shipped levels are held to: nobody hurts a hero who has not touched the screen
    // within this many seconds of play.
    static constexpr float IDLE_SECONDS = 3;
    static std::vector<LiveCheck> Run(const LevelFile& level);
};

}  // namespace game::editor
