#pragma once
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace game {

class SettingsNode;

// One of the templates' settings files under the content folder, read on first use and kept. A file
// that is missing, unreadable or not a JSON object is logged by the reader and reads as empty, so the
// templates' code defaults apply.
class SettingsFile {
  public:
    explicit SettingsFile(const char* contentPath);
    ~SettingsFile();
    const nlohmann::json& Get();
    // Forgets what was read (tests that change the content folder or the file).
    void Reset();

    SettingsNode Root();
    // A top-level section ("common", "kinds").
    SettingsNode Section(const char* key);
    // A top-level section with the placed object's level overrides on top: a key the placement sets
    // replaces the section's one whole, and the editor's probe hears of every key read.
    SettingsNode WithOverrides(const char* key);

  private:
    const char* path_;
    std::unique_ptr<nlohmann::json> json_;
};

// No setting or override needs a larger magnitude; beyond it values would overflow the physics.
constexpr double MAX_SETTING_VALUE = 1e6;

// A number within ±MAX_SETTING_VALUE.
bool ReadFloat(const nlohmann::json& v, float& out);
// A whole number that fits an int.
bool ReadInt(const nlohmann::json& v, int& out);
// [x, y] or [x, y, z], each a number within ±MAX_SETTING_VALUE; a missing z keeps out.z.
bool ReadVec(const nlohmann::json& v, engine::Vec3& out);
// "#rrggbb" (the '#' may be left out) as 0xRRGGBB.
bool ReadRgb(const nlohmann::json& v, uint32_t& out);

// A section of a settings file (or of a placed object's overrides) and the path that names it. Every
// typed read follows one rule: a missing field takes the code default silently; a field of the wrong
// type or out of range is one warning naming the file and the field ("…/settings/enemies.json:
// kinds.GunNormalEnemy.damage: expected an integer") and takes the default. A value that came from a
// level's overrides is reported against that level file instead (LevelBuilder::OverrideError).
class SettingsNode {
  public:
    // A placed object's overrides on their own (a level's keys, not a settings file's).
    static SettingsNode Overrides(const nlohmann::json& overrides);

    // A nested section; empty when missing (and reported when not an object).
    SettingsNode Section(const char* key) const;
    // The `i`th element of the list at `key`, read as a section.
    SettingsNode Item(const char* key, size_t i) const;
    bool Has(const char* key) const;

    float Number(const char* key, float def) const;
    int Integer(const char* key, int def) const;
    // A whole number from `min` to `max` (a count of parts to build, say).
    int Integer(const char* key, int def, int min, int max) const;
    bool Bool(const char* key, bool def) const;
    std::string String(const char* key, const std::string& def) const;
    // [x, y] or [x, y, z]; written as [x, y], z keeps the default's.
    engine::Vec3 Vector(const char* key, engine::Vec3 def) const;
    engine::Vec2 Vector2(const char* key, engine::Vec2 def) const;
    // "#rrggbb" as 0xRRGGBB.
    uint32_t Rgb(const char* key, uint32_t def) const;
    // A list of layer names as a mask of those layers.
    int Layers(const char* key, int def) const;

    // A value as written, or null; `fromLevel` tells whether the placement's overrides set it.
    const nlohmann::json* Find(const char* key, bool* fromLevel = nullptr) const;
    // Reports "<file>: <path>.<field>: expected <want>" once, against the level file when `fromLevel`;
    // `field` is a key of this section or an element of one ("nodes[3]").
    void Bad(const std::string& field, bool fromLevel, const std::string& want) const;
    // The same for `key`, against wherever its value came from.
    void Bad(const char* key, const std::string& want) const;
    // Tells the editor's probe that this placement key is read, as `kind`, with `def` when absent (only
    // on sections a placement may override).
    void Note(const char* key, const char* kind, const nlohmann::json& def) const;
    // The field's full path in its file ("kinds.GunNormalEnemy.areas").
    std::string Field(const std::string& key) const;

  private:
    friend class SettingsFile;
    SettingsNode(const nlohmann::json* values, const nlohmann::json* overrides, const char* file,
                 std::string path, bool fromLevel, bool probed);

    const nlohmann::json* j_;     // this section's values (always an object)
    const nlohmann::json* over_;  // the placement's overrides on top of them, or null
    const char* file_;            // the settings file, content-relative
    std::string path_;            // j_'s path, from the file's root or the overrides' root
    bool fromLevel_;              // j_ itself belongs to a level's overrides
    bool probed_;                 // a placement may set these keys
};

}  // namespace game
