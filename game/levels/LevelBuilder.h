#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "game/levels/LevelFile.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// Turns a level file into the level's object tree: the root with LevelData, static geometry,
// the hero's start marker, the camera limits and the placed objects.
class LevelBuilder {
  public:
    // Null (and the error logged) when a placed object names a template that does not exist.
    static engine::GameObject* Build(const LevelFile& level, const std::string& name,
                                     engine::Transform* parent);

    // While a placed object's factory runs: that object's "overrides"; an empty object otherwise.
    static const nlohmann::json& CurrentOverrides();

    // A placed object's factory met an override it cannot use: logged with the level file and the
    // object's field, and counted.
    static void OverrideError(const std::string& key, const std::string& problem);
    // Problems the builder reported since the process started (each one also logged); the first one.
    static int ErrorCount();
    static std::string FirstError();

    // The static collider of one piece of geometry.
    static void AddStaticCollider(engine::GameObject* go, const LevelFile::Shape& shape);
};

}  // namespace game
