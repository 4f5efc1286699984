/*
 * Reads typed settings from JSON files, with a level's values laid over them. SettingsFile parses
 * its file on first use and hands out SettingsNode views, which look in the overrides before their
 * own object. Each node carries the path and origin needed to report a bad value in the right
 * place. The typed getters fall back to the caller's default, so a faulty entry costs one setting
 * and not the load.
 */
#include "game/prefabs/SettingsFile.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/physics/LayerMask.h"
#include "engine/platform/JsonFile.h"
#include "game/levels/LevelBuilder.h"

namespace game {

using nlohmann::json;

namespace {

// One shared object that lives as long as the program, so nodes can point at it when there is
// nothing to read.
const json& Empty() {
    static const json empty = json::object();
    return empty;
}

// "jump" and "height" give "jump.height"; at the root the key stands alone.
std::string Join(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
}

// The one rule of every typed read: missing, the default; unreadable, one report and the default.
template <typename T, typename Parse>
T Read(const SettingsNode& n, const char* key, T def, Parse parse, std::string_view want) {
    bool fromLevel = false;
    const json* v = n.Find(key, &fromLevel);
    T out = def;
    if (v && !parse(*v, out)) {
        // Returns def and not out, because a parser may have written to out before refusing: the
        // ranged Integer stores 50 and only then finds it above a maximum of 10.
        n.Bad(key, fromLevel, std::string(want));
        return def;
    }
    return out;
}

}  // namespace

SettingsFile::SettingsFile(const char* contentPath) : path_(contentPath) {}
SettingsFile::~SettingsFile() = default;

const json& SettingsFile::Get() {
    if (!json_) {
        // The empty object also stands for a failed read, so a missing or malformed file is not
        // tried again until Reset.
        json_ = std::make_unique<json>(json::object());
        if (!engine::JsonFile::Read(engine::Resources::ContentPath(path_), *json_) || !json_->is_object())
            *json_ = json::object();
    }
    return *json_;
}

// Nodes keep raw pointers into this tree, so none obtained earlier may be used after this call.
void SettingsFile::Reset() {
    json_.reset();
}

SettingsNode SettingsFile::Root() {
    return {&Get(), nullptr, path_, "", false, false};
}

SettingsNode SettingsFile::Section(const char* key) {
    return Root().Section(key);
}

// Override keys are looked up at their own root: a level's "speed" replaces "speed" inside this
// section of the file, without naming the section.
SettingsNode SettingsFile::WithOverrides(const char* key) {
    const SettingsNode s = Section(key);
    const json& over = LevelBuilder::CurrentOverrides();
    return {s.j_, over.is_object() ? &over : &Empty(), path_, s.path_, false, true};
}

bool ReadFloat(const json& v, float& out) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    // Tested as a double, before narrowing, since casting a value beyond float's range is
    // undefined.
    if (!std::isfinite(d) || std::abs(d) > MAX_SETTING_VALUE) return false;
    out = static_cast<float>(d);
    return true;
}

bool ReadInt(const json& v, int& out) {
    // 3.0 is refused as well, because the parser stores it as a floating-point number.
    if (!v.is_number_integer()) return false;
    // Unsigned values are compared unsigned: 18446744073709551615 read as int64_t would turn into
    // -1 and pass the range test.
    if (v.is_number_unsigned() ? v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max())
                               : v.get<int64_t>() < std::numeric_limits<int>::min() ||
                                     v.get<int64_t>() > std::numeric_limits<int>::max())
        return false;
    out = static_cast<int>(v.get<int64_t>());
    return true;
}

bool ReadVec(const json& v, engine::Vec3& out) {
    if (!v.is_array() || v.size() < 2 || v.size() > 3) return false;
    // Works on a copy, so a bad component leaves out untouched. With two numbers z keeps the
    // caller's value: [1, 2] over a default of (0, 0, 5) gives (1, 2, 5).
    engine::Vec3 r = out;
    if (!ReadFloat(v[0], r.x) || !ReadFloat(v[1], r.y) || (v.size() == 3 && !ReadFloat(v[2], r.z)))
        return false;
    out = r;
    return true;
}

bool ReadRgb(const json& v, uint32_t& out) {
    if (!v.is_string()) return false;
    std::string_view text = v.get_ref<const std::string&>();
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 6) return false;
    uint32_t rgb = 0;
    for (const char c : text) {
        const int d = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : -1;
        if (d < 0) return false;
        // Each digit moves the earlier ones up four bits: "ff" goes from 15 to 15 * 16 + 15 = 255.
        rgb = rgb * 16 + static_cast<uint32_t>(d);
    }
    out = rgb;
    return true;
}

SettingsNode::SettingsNode(const json* values, const json* overrides, const char* file, std::string path,
                           bool fromLevel, bool probed)
    : j_(values && values->is_object() ? values : &Empty()),
      over_(overrides),
      file_(file),
      path_(std::move(path)),
      fromLevel_(fromLevel),
      probed_(probed) {}

SettingsNode SettingsNode::Overrides(const json& overrides) {
    return {&overrides, nullptr, nullptr, "", true, true};
}

// An override hides the node's own value. When the key is in neither place, fromLevel is left as
// the caller set it. An explicit JSON null counts as found, so a typed read reports it instead of
// quietly using the default.
const json* SettingsNode::Find(const char* key, bool* fromLevel) const {
    if (over_)
        if (const auto it = over_->find(key); it != over_->end()) {
            if (fromLevel) *fromLevel = true;
            return &*it;
        }
    if (const auto it = j_->find(key); it != j_->end()) {
        if (fromLevel) *fromLevel = fromLevel_;
        return &*it;
    }
    return nullptr;
}

bool SettingsNode::Has(const char* key) const {
    return Find(key) != nullptr;
}

std::string SettingsNode::Field(const std::string& key) const {
    return Join(path_, key);
}

void SettingsNode::Bad(const std::string& field, bool fromLevel, const std::string& want) const {
    // In a node from WithOverrides("enemy"), a bad "speed" is reported as "speed" if the level set
    // it and as "enemy.speed" if the file did.
    if (fromLevel) {
        // The overrides layered on a settings section start at their own root.
        LevelBuilder::OverrideError(fromLevel_ ? Join(path_, field) : field, "expected " + want);
        return;
    }
    engine::Log::Warning(engine::Resources::ContentPath(file_ ? file_ : "") + ": " + Join(path_, field) +
                         ": expected " + want);
}

void SettingsNode::Bad(const char* key, const std::string& want) const {
    bool fromLevel = fromLevel_;
    Find(key, &fromLevel);
    Bad(key, fromLevel, want);
}

void SettingsNode::Note(const char* key, const char* kind, const json& def) const {
    // Nodes made by Section and Item are never probed, so only reads at the top of a WithOverrides
    // or Overrides node are noted.
    if (probed_ && LevelBuilder::Probing()) LevelBuilder::NoteRead(key, kind, def);
}

SettingsNode SettingsNode::Section(const char* key) const {
    bool fromLevel = fromLevel_;
    const json* v = Find(key, &fromLevel);
    // A section the placement sets starts a path of the overrides' own.
    std::string path = fromLevel && !fromLevel_ ? std::string(key) : Join(path_, key);
    if (v && !v->is_object()) {
        Bad(key, fromLevel, "an object");
        v = nullptr;
    }
    // The child gets no overrides, so nothing is merged: a level that sets "jump" to {"height": 3}
    // hides the file's other "jump" keys, and those read as defaults.
    return {v, nullptr, file_, std::move(path), fromLevel, false};
}

SettingsNode SettingsNode::Item(const char* key, size_t i) const {
    bool fromLevel = fromLevel_;
    const json* list = Find(key, &fromLevel);
    const std::string field = std::string(key) + "[" + std::to_string(i) + "]";
    // An index past the end, or a value that is no list, gives an empty node without a report;
    // only an entry of the wrong type is reported.
    const json* v = list && list->is_array() && i < list->size() ? &(*list)[i] : nullptr;
    if (v && !v->is_object()) {
        Bad(field, fromLevel, "an object");
        v = nullptr;
    }
    return {v, nullptr, file_, fromLevel && !fromLevel_ ? field : Join(path_, field), fromLevel, false};
}

float SettingsNode::Number(const char* key, float def) const {
    Note(key, "number", def);
    return Read(*this, key, def, ReadFloat, "a number");
}

int SettingsNode::Integer(const char* key, int def) const {
    Note(key, "int", def);
    return Read(*this, key, def, ReadInt, "an integer");
}

int SettingsNode::Integer(const char* key, int def, int min, int max) const {
    // A range of 1 to 5 is noted as "count:1:5".
    Note(key, fmt::format("count:{}:{}", min, max).c_str(), def);
    const auto inRange = [min, max](const json& v, int& out) {
        return ReadInt(v, out) && out >= min && out <= max;
    };
    return Read(*this, key, def, inRange, fmt::format("a whole number from {} to {}", min, max));
}

bool SettingsNode::Bool(const char* key, bool def) const {
    Note(key, "bool", def);
    const auto boolean = [](const json& v, bool& out) {
        // The comma expression yields true after the assignment, so a stored false still counts as
        // a successful read.
        return v.is_boolean() && (out = v.get<bool>(), true);
    };
    return Read(*this, key, def, boolean, "true or false");
}

std::string SettingsNode::String(const char* key, const std::string& def) const {
    Note(key, "string", def);
    const auto text = [](const json& v, std::string& out) {
        return v.is_string() && (out = v.get<std::string>(), true);
    };
    return Read(*this, key, def, text, "a string");
}

engine::Vec3 SettingsNode::Vector(const char* key, engine::Vec3 def) const {
    Note(key, "vec3", json::array({def.x, def.y, def.z}));
    return Read(*this, key, def, ReadVec, "[x, y] or [x, y, z]");
}

engine::Vec2 SettingsNode::Vector2(const char* key, engine::Vec2 def) const {
    Note(key, "vec2", json::array({def.x, def.y}));
    // A third number is accepted and checked, then dropped.
    const engine::Vec3 v = Read(*this, key, engine::Vec3{def.x, def.y, 0}, ReadVec, "[x, y] or [x, y, z]");
    return {v.x, v.y};
}

uint32_t SettingsNode::Rgb(const char* key, uint32_t def) const {
    // The mask keeps the noted default at six digits: 0xff102030 becomes "#102030".
    Note(key, "color", fmt::format("#{:06x}", def & 0xffffffu));
    return Read(*this, key, def, ReadRgb, "a colour \"#rrggbb\"");
}

// Builds a mask with one bit per named layer: layers 3 and 5 give 8 | 32 = 40. A single bad entry
// discards the whole list for def, while an empty list is valid and gives 0.
int SettingsNode::Layers(const char* key, int def) const {
    bool fromLevel = false;
    const json* v = Find(key, &fromLevel);
    if (!v) return def;
    int mask = 0;
    bool ok = v->is_array();
    std::string unknown;
    for (size_t i = 0; ok && i < v->size(); ++i) {
        const json& name = (*v)[i];
        const int layer = name.is_string() ? engine::LayerMask::NameToLayer(name.get<std::string>()) : -1;
        if (layer < 0 && name.is_string()) unknown = name.get<std::string>();
        // Ends the loop at the first bad entry and keeps a negative layer out of the shift below.
        ok = layer >= 0;
        if (ok) mask |= 1 << layer;
    }
    if (!ok) {
        Bad(key, fromLevel,
            unknown.empty() ? "a list of layer names"
                            : "a list of layer names, and \"" + unknown + "\" is none");
        return def;
    }
    return mask;
}

}  // namespace game
