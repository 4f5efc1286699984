#pragma once
#include <optional>
#include <string>
#include <vector>

#include "game/common/CharacterAsset.h"
#include "game/common/CharacterData.h"
#include "game/common/CharacterKey.h"

namespace game {

// The skin catalogue as the shop and the result popups use it: the scene's SkinController,
// created on first use when a screen is shown without one (tests, tools).
class SkinCanvasCatalog {
  public:
    static std::vector<CharacterKey> KeysOfRarity(Rarity rarity);
    static const CharacterAsset& Asset(CharacterKey key);
    // What the player reads: the skin's own name, never its stored key.
    static std::string DisplayName(CharacterKey key);
    static CharacterData& GetCharacterData(CharacterKey key);
    static bool IsUnlocked(CharacterKey key);
    static CharacterKey CurrentCharacter();
    static void ChangeCurrentCharacter(CharacterKey key);
    static bool UnlockCharacter(CharacterKey key);
    static std::optional<CharacterKey> GetCharacterOpenAtLevel(int level);
};

}  // namespace game
