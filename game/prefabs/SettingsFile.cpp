#include "game/prefabs/SettingsFile.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Resources.h"
#include "engine/platform/JsonFile.h"

namespace game {

SettingsFile::SettingsFile(const char* contentPath) : path_(contentPath) {}
SettingsFile::~SettingsFile() = default;

const nlohmann::json& SettingsFile::Get() {
    if (!json_) {
        json_ = std::make_unique<nlohmann::json>(nlohmann::json::object());
        if (!engine::JsonFile::Read(engine::Resources::ContentPath(path_), *json_) || !json_->is_object())
            *json_ = nlohmann::json::object();
    }
    return *json_;
}

void SettingsFile::Reset() {
    json_.reset();
}

bool ReadFloat(const nlohmann::json& v, float& out) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::abs(d) > MAX_SETTING_VALUE) return false;
    out = static_cast<float>(d);
    return true;
}

bool ReadInt(const nlohmann::json& v, int& out) {
    if (!v.is_number_integer()) return false;
    if (v.is_number_unsigned() ? v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max())
                               : v.get<int64_t>() < std::numeric_limits<int>::min() ||
                                     v.get<int64_t>() > std::numeric_limits<int>::max())
        return false;
    out = static_cast<int>(v.get<int64_t>());
    return true;
}

bool ReadVec(const nlohmann::json& v, engine::Vec3& out) {
    if (!v.is_array() || v.size() < 2 || v.size() > 3) return false;
    engine::Vec3 r;
    if (!ReadFloat(v[0], r.x) || !ReadFloat(v[1], r.y) || (v.size() == 3 && !ReadFloat(v[2], r.z)))
        return false;
    out = r;
    return true;
}

}  // namespace game
