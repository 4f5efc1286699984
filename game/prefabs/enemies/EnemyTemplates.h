#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// Builds the six normal enemy kinds and their thrown and fired weapons with the authored values
// of content/settings/enemies.json, and registers them as templates.
//
// A level's placement (its "overrides") may set: "movable" (bool), "direction" ("Right" or "Left"),
// "maxHealth" (int), "inWoodenCrate" (bool, axe only) and "points" (array of {"position": [x, y], "delay":
// s}), the patrol points in visiting order.
class EnemyTemplates {
  public:
    static constexpr const char* SETTINGS = "settings/enemies.json";
    static constexpr const char* ANIM_CONTROLLER = "enemy";
    static constexpr const char* SWORD = "Enemies/SwordNormalEnemy";
    static constexpr const char* AXE = "Enemies/AxeNormalEnemy";
    static constexpr const char* SHIELD = "Enemies/ShieldNormalEnemy";
    static constexpr const char* GUN = "Enemies/GunNormalEnemy";
    static constexpr const char* GUN_SWORD = "Enemies/GunSwordNormalEnemy";
    static constexpr const char* BOMB = "Enemies/BombNormalEnemy";
    static constexpr const char* AXE_WEAPON = "Weapons/Axe";
    static constexpr const char* BOMB_WEAPON = "Weapons/Bomb";
    static constexpr const char* BULLET = "Weapons/Bullet";
    static constexpr const char* KINDS[] = {SWORD, AXE, SHIELD, GUN, GUN_SWORD, BOMB};

    static void Register();
    // One enemy of `kind` (a template name above) with a placement's overrides (an object or null).
    static engine::GameObject* Build(const std::string& kind, engine::Transform* parent,
                                     const nlohmann::json* overrides);
    static void ResetCache();
};

}  // namespace game
