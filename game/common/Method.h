#pragma once

namespace game {

// How the hero died; travels with PlayerDied and damage calls into analytics.
struct Method {
    static constexpr const char* Player = "Player";
    static constexpr const char* Sword = "Sword";
    static constexpr const char* Gun = "Gun";
    static constexpr const char* Axe = "Axe";
    static constexpr const char* Bomb = "Bomb";
    static constexpr const char* Trap = "Trap";
    static constexpr const char* Dumbbell = "Dumbbell";
    static constexpr const char* Laser = "Laser";
    static constexpr const char* Shield = "Shield";
    static constexpr const char* Box = "Box";
    static constexpr const char* MiniBoss = "MiniBoss";
    static constexpr const char* Fall = "Fall";
};

}  // namespace game
