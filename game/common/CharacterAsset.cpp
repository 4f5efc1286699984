/*
 * Loads skin descriptions from JSON files and keeps them for the life of the process. Load turns a
 * resource path into a file path, reads the text, has FromJson check and copy the fields, and then
 * compares the key found with the key asked for. A failure at any of these steps ends in the same
 * locked placeholder, so callers get a usable object either way. Results of both kinds go into one
 * cache, which owns them.
 */
#include "game/common/CharacterAsset.h"

#include <cctype>
#include <map>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/Resources.h"
#include "engine/platform/JsonFile.h"
#include "kit/debug/HBDebug.h"

namespace game {
namespace {

// The transparent comparator lets a string_view be looked up without building a string. The
// unique_ptr values keep an asset's address fixed while the map grows, which the raw pointers
// returned by Load depend on.
std::map<std::string, std::unique_ptr<CharacterAsset>, std::less<>>& Cache() {
    static std::map<std::string, std::unique_ptr<CharacterAsset>, std::less<>> cache;
    return cache;
}

// "Skins/BasicSpider" lives at "skins/BasicSpider.json" under the content folder.
std::string ContentFile(std::string_view resourcePath) {
    std::string rel(resourcePath);
    for (char& c : rel) {
        // Lowering stops at the first slash, so the file name keeps its case, which matters on
        // case-sensitive file systems. A path with no slash is lowered whole.
        if (c == '/') break;
        // The cast to unsigned char is needed because tolower is undefined for negative char
        // values.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return engine::Resources::ContentPath(rel + ".json");
}

// An absent field is a success that leaves the default colour in place, and `out` is written only
// once all six digits have passed.
bool ReadColor(const nlohmann::json& j, const char* field, engine::Color& out, std::string& error) {
    auto it = j.find(field);
    if (it == j.end()) return true;
    // A value that is not a string becomes empty here and then fails the length test below, so
    // both mistakes share one message.
    const std::string s = it->is_string() ? it->get<std::string>() : "";
    if (s.size() != 7 || s[0] != '#') {
        error = std::string("look.") + field + " must be a colour \"#RRGGBB\"";
        return false;
    }
    unsigned v = 0;
    for (size_t i = 1; i < 7; ++i) {
        if (!std::isxdigit(static_cast<unsigned char>(s[i]))) {
            error = std::string("look.") + field + " must be a colour \"#RRGGBB\"";
            return false;
        }
        v = v * 16 + static_cast<unsigned>(std::stoi(std::string(1, s[i]), nullptr, 16));
    }
    // Shifting makes room for a full alpha byte: "#1E8C8A" gives v = 0x1E8C8A and passes
    // 0x1E8C8AFF.
    out = engine::Color::FromRgba((v << 8) | 0xff);
    return true;
}

}  // namespace

// Fills `out` field by field and stops at the first bad one, so after a failure `out` may be half
// written and must not be used. The checks chained with || keep that order, and `error` names the
// first field that failed.
bool CharacterAsset::FromJson(const std::string& text, CharacterAsset& out, std::string& error) {
    // With exceptions off, a syntax error yields a discarded value, which is not an object, so the
    // next test catches both bad text and a root of the wrong type.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) {
        error = engine::JsonFile::Why(text);
        return false;
    }
    // A file without a version is accepted; one that states a version must state the integer 1.
    if (auto v = j.find("version"); v != j.end() && (!v->is_number_integer() || v->get<int>() != 1)) {
        error = "\"version\" must be 1";
        return false;
    }
    auto str = [&](const char* field, std::string& dst, bool required) {
        auto it = j.find(field);
        if (it == j.end()) {
            if (required) error = std::string("missing \"") + field + "\"";
            return !required;
        }
        if (!it->is_string()) {
            error = std::string("\"") + field + "\" must be a string";
            return false;
        }
        dst = it->get<std::string>();
        return true;
    };
    // Unlike the string reader, this one has no optional mode: an absent number is an error too.
    auto integer = [&](const char* field, int& dst) {
        auto it = j.find(field);
        if (it == j.end() || !it->is_number_integer() || it->get<int>() < 0) {
            error = std::string("\"") + field + "\" must be a whole number >= 0";
            return false;
        }
        dst = it->get<int>();
        return true;
    };
    std::string key, rarity;
    if (!str("name", out.name, true) || !str("characterKey", key, true) || !str("rarity", rarity, true))
        return false;
    auto parsed = ParseCharacterKey(key);
    if (!parsed) {
        error = "\"characterKey\" is not a skin key: " + key;
        return false;
    }
    out.characterKey = *parsed;
    if (rarity == "Common")
        out.rarity = Rarity::Common;
    else if (rarity == "Rare")
        out.rarity = Rarity::Rare;
    else if (rarity == "Epic")
        out.rarity = Rarity::Epic;
    else {
        error = "\"rarity\" must be Common, Rare or Epic";
        return false;
    }
    if (!integer("levelToShow", out.levelToShow) || !integer("levelToUnlock", out.levelToUnlock) ||
        !integer("totalAdsToUnlock", out.totalAdsToUnlock) ||
        !integer("totalMoneyToUnlock", out.totalMoneyToUnlock))
        return false;
    // Equal levels are allowed: show 5 with unlock 5 passes, show 6 with unlock 5 is refused.
    if (out.levelToShow > out.levelToUnlock) {
        error = "\"levelToShow\" is after \"levelToUnlock\"";
        return false;
    }
    if (!str("icon", out.icon, true) || !str("preview", out.preview, true) ||
        !str("heroTemplate", out.heroTemplate, true) ||
        !str("shopModelTemplate", out.shopModelTemplate, true))
        return false;
    if (auto it = j.find("look"); it != j.end()) {
        if (!it->is_object()) {
            error = "\"look\" must be an object";
            return false;
        }
        if (!ReadColor(*it, "body", out.look.body, error) ||
            !ReadColor(*it, "accent", out.look.accent, error) ||
            !ReadColor(*it, "eyes", out.look.eyes, error))
            return false;
        // The pattern and accessories are read leniently: a value of the wrong type is passed over
        // without an error, whereas a bad colour fails the whole asset.
        if (auto p = it->find("pattern"); p != it->end() && p->is_string())
            out.look.pattern = p->get<std::string>();
        if (auto a = it->find("accessories"); a != it->end() && a->is_array())
            for (auto& e : *a)
                if (e.is_string()) out.look.accessories.push_back(e.get<std::string>());
    }
    return true;
}

// The returned pointer belongs to the cache and must not be deleted. The key is compared only on
// the first load of a path; later calls return the cached asset whatever key they pass.
// Placeholders are cached as well, so a broken file is logged once and is not read again until the
// process restarts.
CharacterAsset* CharacterAsset::Load(std::string_view resourcePath, CharacterKey key) {
    auto& cache = Cache();
    if (auto it = cache.find(resourcePath); it != cache.end()) return it->second.get();
    auto asset = std::make_unique<CharacterAsset>();
    const std::string file = ContentFile(resourcePath);
    std::string text, error;
    bool ok = engine::JsonFile::ReadText(file, text, &error);
    if (ok) {
        ok = FromJson(text, *asset, error);
        // Catches a file that is valid in itself but describes another skin, such as a copy whose
        // key was not changed.
        if (ok && asset->characterKey != key) {
            ok = false;
            error = std::string("\"characterKey\" is ") + CharacterKeyName(asset->characterKey) +
                    ", expected " + CharacterKeyName(key);
        }
        if (!ok) error = file + ": " + error;
    }
    if (!ok) {
        kit::HBDebug::LogError("skin asset " + std::string(resourcePath) + ": " + error);
        *asset = CharacterAsset{};
        asset->name = CharacterKeyName(key);
        asset->characterKey = key;
        // LOCKED_LEVEL is 1073741824, far above GameConstants::MaxLevel (60), so the progress rule
        // in CharacterData::IsUnlocked does not open this skin.
        asset->levelToShow = asset->levelToUnlock = LOCKED_LEVEL;
        asset->totalAdsToUnlock = LOCKED_LEVEL;
    }
    // Taken before the move below, which leaves `asset` null.
    CharacterAsset* raw = asset.get();
    cache.emplace(std::string(resourcePath), std::move(asset));
    return raw;
}

}  // namespace game
