#pragma once

namespace game {

// Templates of the level objects ("Objects/WoodenBox", …), built from content/settings/objects.json;
// a switch-door's "doorOffset" ([x, y], default [2, 0]) places its door relative to the switch;
// a missing file or field keeps the code defaults. A placed wooden crate's "occupant" (the index of the
// enemy inside it among the level's objects) is linked by LevelBuilder once every object exists.
class ObjectTemplates {
  public:
    static constexpr const char* SETTINGS = "settings/objects.json";
    static constexpr const char* WoodenBox = "Objects/WoodenBox";
    static constexpr const char* WoodenCrate = "Objects/WoodenCrate";
    static constexpr const char* GroundBoxRow = "Objects/GroundBoxRow";
    static constexpr const char* WoodBridge = "Objects/WoodBridge";
    static constexpr const char* IronBar = "Objects/IronBar";
    static constexpr const char* Dumbbell = "Objects/Dumbbell";
    static constexpr const char* Spike = "Objects/Spike";
    static constexpr const char* KillObject = "Objects/KillObject";
    static constexpr const char* Blood = "Objects/Blood";
    static constexpr const char* Laser = "Objects/Laser";
    static constexpr const char* LaserCouple = "Objects/LaserCouple";
    static constexpr const char* SwitchDoor = "Objects/SwitchDoor";
    static constexpr const char* MovingPlatform = "Objects/MovingPlatform";
    static constexpr const char* Rotator = "Objects/Rotator";
    static constexpr const char* TimedWall = "Objects/TimedWall";

    static void Register();
    // Forgets the cached settings (tests that edit them).
    static void ReloadSettings();
};

}  // namespace game
