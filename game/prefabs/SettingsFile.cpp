#include "game/prefabs/SettingsFile.h"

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

void SettingsFile::Reset() { json_.reset(); }

bool ReadVec(const nlohmann::json& v, engine::Vec3& out) {
    if (!v.is_array() || v.size() < 2 || v.size() > 3) return false;
    for (const auto& c : v)
        if (!c.is_number()) return false;
    out = {v[0].get<float>(), v[1].get<float>(), v.size() == 3 ? v[2].get<float>() : 0.0f};
    return true;
}

}  // namespace game
