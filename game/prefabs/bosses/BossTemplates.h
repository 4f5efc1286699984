#pragma once

namespace game {

// Templates of the three bosses and the Goblin's bomb, with their authored values read from
// content/settings/bosses.json (code defaults stand in for a missing or bad field). A level's
// "overrides" for a placed boss take the same keys as its section: maxHealth, box, attackArea
// {radius, angle}, points (offsets from the placement), and hand, hitArea {radius}, beamHeight,
// beamStopsOn for the boss that has them.
class BossTemplates {
  public:
    static constexpr const char* SETTINGS = "settings/bosses.json";
    static constexpr const char* BOMB_GOBLIN = "Bosses/BombGoblin";
    static constexpr const char* GOBLIN = "Bosses/Goblin";
    static constexpr const char* VENOM = "Bosses/Venom";
    static constexpr const char* DOCTER = "Bosses/Docter";
    static constexpr const char* ANIM_CONTROLLER = "miniboss";

    static void Register();
    // Forget the cached settings (tests and fuzzing that swap the file).
    static void ResetCache();
};

}  // namespace game
