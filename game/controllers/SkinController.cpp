#include "game/controllers/SkinController.h"

#include "game/common/GameData.h"

namespace game {

CharacterKey SkinController::GetCurrentCharacter() const {
    return ParseCharacterKey(GameData::CurrentCharacter()).value_or(CharacterKey::BasicSpider);
}

const char* SkinController::CurrentSkinName() {
    CharacterKey key = ParseCharacterKey(GameData::CurrentCharacter()).value_or(CharacterKey::BasicSpider);
    if (SkinController* s = Instance()) key = s->GetCurrentCharacter();
    return CharacterKeyName(key);
}

}  // namespace game
