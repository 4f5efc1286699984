/*
 * Gives the scene tags one shared spelling for the code that sets them and the code that tests
 * them.
 */
#pragma once

namespace game {

// Scene-object tags, compared as text everywhere.
struct Tag {
    static constexpr const char* Box = "Box";
    static constexpr const char* Player = "Player";
    static constexpr const char* Enemy = "Enemy";
    static constexpr const char* Switch = "Switch";
    static constexpr const char* WoodBridge = "WoodBridge";
    static constexpr const char* Dumbbell = "Dumbbell";
    // A tag of its own: a whole-text comparison matches it with neither Ground nor Box, so a rule
    // for all three must test each.
    static constexpr const char* GroundBox = "GroundBox";
    static constexpr const char* Heavy = "Heavy";
    static constexpr const char* Axe = "Axe";
    static constexpr const char* Untagged = "Untagged";
    static constexpr const char* Ground = "Ground";
    static constexpr const char* MiniBoss = "MiniBoss";
    static constexpr const char* Door = "Door";
    static constexpr const char* Movement = "Movement";
};

}  // namespace game
