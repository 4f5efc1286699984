/*
 * Keeps per-skin progress and converts it to and from the stored JSON text. The map is a short
 * list searched from the front, so it holds one record per key in insertion order. Reading goes
 * through a temporary map that replaces the target only when the whole text is valid. Asset links
 * are not part of the text, so records that have just been read have a null `asset` until other
 * code sets it.
 */
#include "game/common/CharacterData.h"

#include <nlohmann/json.hpp>

#include "engine/platform/JsonFile.h"
#include "game/common/CharacterAsset.h"
#include "kit/data/SystemData.h"
#include "kit/debug/HBDebug.h"

namespace game {

bool CharacterData::IsUnlocked() const {
    // With levelToUnlock 5 and two videos required, level 6 and two videos unlock the skin, while
    // level 5 falls through to the flag. This route does not set the flag, and without an asset
    // the flag alone decides.
    if (asset && countAdsWatched >= asset->totalAdsToUnlock &&
        kit::SystemData::Level() > asset->levelToUnlock)
        return true;
    return unlocked;
}

// The pointer stays good while records are added, but not after clear() or after the whole map is
// replaced.
CharacterData* CharacterDataMap::Find(CharacterKey key) {
    for (auto& e : entries_)
        if (e.first == key) return &e.second;
    return nullptr;
}

bool CharacterDataMap::Contains(CharacterKey key) const {
    for (auto& e : entries_)
        if (e.first == key) return true;
    return false;
}

CharacterData& CharacterDataMap::Add(CharacterKey key, CharacterData data) {
    // An existing record is overwritten in place, `asset` link included, and keeps its position in
    // the stored order.
    if (CharacterData* d = Find(key)) {
        *d = data;
        return *d;
    }
    entries_.emplace_back(key, data);
    return entries_.back().second;
}

// Looking up a missing key adds a locked record, which the next ToJson will write; use Find or
// Contains for a lookup that must not change the map.
CharacterData& CharacterDataMap::operator[](CharacterKey key) {
    if (CharacterData* d = Find(key)) return *d;
    return Add(key, {});
}

std::string CharacterDataMap::ToJson() const {
    // The ordered type keeps insertion order; plain nlohmann::json would sort the names. An empty
    // map gives "{}".
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (auto& [key, data] : entries_) {
        nlohmann::ordered_json v;
        v["unlocked"] = data.unlocked;
        v["countAdsWatched"] = data.countAdsWatched;
        j[CharacterKeyName(key)] = std::move(v);
    }
    return j.dump();
}

bool CharacterDataMap::FromJson(const std::string& text, CharacterDataMap& out, std::string& error) {
    auto j = nlohmann::ordered_json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = engine::JsonFile::Why(text);
        return false;
    }
    CharacterDataMap result;
    for (auto it = j.begin(); it != j.end(); ++it) {
        auto key = ParseCharacterKey(it.key());
        if (!key) {
            // One unknown name does not spoil the rest of the progress, but the entry is absent
            // from the result, so the next save drops it.
            kit::HBDebug::LogWarning("JsonCharacterDatas: unknown skin \"" + it.key() + "\" skipped");
            continue;
        }
        const auto& v = it.value();
        if (!v.is_object()) {
            error = "member \"" + it.key() + "\" is not an object";
            return false;
        }
        CharacterData d;
        // A missing member keeps its default, so "{}" is a valid record: locked, with no videos
        // counted.
        if (v.contains("unlocked")) {
            if (!v["unlocked"].is_boolean()) {
                error = "\"" + it.key() + ".unlocked\" is not a boolean";
                return false;
            }
            d.unlocked = v["unlocked"].get<bool>();
        }
        if (v.contains("countAdsWatched")) {
            const auto& n = v["countAdsWatched"];
            // Unsigned values are tested as unsigned first, since one above the int64 range would
            // not survive the signed read. So 2147483647 passes, while 2147483648, -1 and 1.5 are
            // refused.
            if (!n.is_number_integer() || (n.is_number_unsigned() && n.get<uint64_t>() > INT32_MAX) ||
                (!n.is_number_unsigned() && (n.get<int64_t>() < 0 || n.get<int64_t>() > INT32_MAX))) {
                error = "\"" + it.key() + ".countAdsWatched\" is not a count from 0 to 2147483647";
                return false;
            }
            d.countAdsWatched = static_cast<int>(n.get<int64_t>());
        }
        result.Add(*key, d);
    }
    out = std::move(result);
    return true;
}

}  // namespace game
