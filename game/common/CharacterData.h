#pragma once
#include <deque>
#include <string>
#include <utility>

#include "game/common/CharacterKey.h"

namespace game {

class CharacterAsset;

// Progress of one skin on this device. `asset` is a run-time link and never stored.
struct CharacterData {
    bool unlocked = false;
    int countAdsWatched = 0;
    CharacterAsset* asset = nullptr;

    // Unlocked explicitly, or by progress: enough videos counted and the skin's last level
    // completed (the stored level is the next one to play).
    bool IsUnlocked() const;
    void UnlockCharacter() { unlocked = true; }
};

// The stored skin map, kept in the order skins were first looked up (which is the stored order).
class CharacterDataMap {
  public:
    CharacterData* Find(CharacterKey key);
    bool Contains(CharacterKey key) const;
    CharacterData& Add(CharacterKey key, CharacterData data);
    CharacterData& operator[](CharacterKey key);
    size_t size() const { return entries_.size(); }
    auto begin() { return entries_.begin(); }
    auto end() { return entries_.end(); }
    void clear() { entries_.clear(); }

    // {"BasicSpider":{"unlocked":true,"countAdsWatched":0}} — no whitespace.
    std::string ToJson() const;
    // False with `error` set when the text is not such an object.
    static bool FromJson(const std::string& text, CharacterDataMap& out, std::string& error);

  private:
    // A deque: records are shared by address with the skin catalogue, so adding must not move them.
    std::deque<std::pair<CharacterKey, CharacterData>> entries_;
};

}  // namespace game
