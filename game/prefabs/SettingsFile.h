#pragma once
#include <memory>
#include <nlohmann/json_fwd.hpp>

#include "engine/math/Vec3.h"

namespace game {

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

  private:
    const char* path_;
    std::unique_ptr<nlohmann::json> json_;
};

// No setting or override needs a larger magnitude; beyond it values would overflow the physics.
constexpr double MAX_SETTING_VALUE = 1e6;

// [x, y] (z = 0) or [x, y, z], all numbers within ±MAX_SETTING_VALUE.
bool ReadVec(const nlohmann::json& v, engine::Vec3& out);
// A number within ±MAX_SETTING_VALUE.
bool ReadFloat(const nlohmann::json& v, float& out);
// A whole number that fits an int.
bool ReadInt(const nlohmann::json& v, int& out);

}  // namespace game
