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

    // Lets the editor learn which override keys a template's factory reads and hear what it reports,
    // by building one template outside a level.
    class OverrideProbe {
      public:
        virtual ~OverrideProbe() = default;
        // The factory looked up `key` in the overrides: what it takes ("number", "int", "count:1:64",
        // "bool", "vec2", "vec3", "grid", "color", "choice:A,B", "offset", "patrol", "nodes", "offsets")
        // and the value it uses when the key is absent.
        virtual void Read(const std::string& key, const std::string& kind,
                          const nlohmann::json& fallback) = 0;
        // A problem the factory reported, as the level would log it.
        virtual void Error(const std::string& message) = 0;
    };
    // Builds `templateName` with `overrides` under `parent` as object `index` of the level `source`,
    // telling `probe` what the factory reads and reports; nothing is logged or counted. Null when the
    // template does not exist.
    static engine::GameObject* Probe(const std::string& templateName, const nlohmann::json& overrides,
                                     const std::string& source, size_t index, engine::Transform* parent,
                                     OverrideProbe& probe);
    static bool Probing();
    // Called by factories as they read a placement key (only while probing).
    static void NoteRead(const char* key, const char* kind, const nlohmann::json& fallback);

    // The static collider of one piece of geometry.
    static void AddStaticCollider(engine::GameObject* go, const LevelFile::Shape& shape);
};

}  // namespace game
