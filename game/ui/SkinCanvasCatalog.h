#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "game/common/CharacterData.h"
#include "game/common/CharacterKey.h"

namespace game {

// The authored values of one skin as the shop and the result popups read them.
struct SkinAsset {
    CharacterKey characterKey = CharacterKey::BasicSpider;
    Rarity rarity = Rarity::Common;
    int levelToShow = 0;
    int levelToUnlock = 0;
    int totalAdsToUnlock = 0;
    int totalMoneyToUnlock = 0;
    engine::Color tint;  // body colour of the skin's icon, preview and stand model
};

// What the skin shop and the result popups need of the skin catalogue: the catalogue in order,
// each skin's authored values, its stored progress and the unlock rules. Stored progress lives in
// GameData's skin map and the current skin in "CurrentCharacter", the same records the scene's
// catalogue reads, so both stay in step.
class SkinCanvasCatalog {
  public:
    static const std::vector<CharacterKey>& CatalogueOrder();
    static const SkinAsset& Asset(CharacterKey key);
    static std::vector<CharacterKey> KeysOfRarity(Rarity rarity);

    // The stored record of `key`, created (and stored with the next save) when absent.
    static CharacterData& GetCharacterData(CharacterKey key);
    // Owned: every video counted and the skin's last level completed, or unlocked explicitly.
    static bool IsUnlocked(CharacterKey key);
    static CharacterKey CurrentCharacter();
    // Makes `key` current and posts ChangeCharacter.
    static void ChangeCurrentCharacter(CharacterKey key);
    // Makes `key` current (no ChangeCharacter); true when it was owned already.
    static bool UnlockCharacter(CharacterKey key);
    // The first skin in catalogue order whose level range holds `level`.
    static std::optional<CharacterKey> GetCharacterOpenAtLevel(int level);
};

}  // namespace game
