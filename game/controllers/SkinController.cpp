#include "game/controllers/SkinController.h"

#include "game/common/GameData.h"

namespace game {

CharacterKey SkinController::GetCurrentCharacter() const {
    return ParseCharacterKey(GameData::CurrentCharacter()).value_or(CharacterKey::BasicSpider);
}

bool SkinController::UnlockCharacter(CharacterKey key) {
    CharacterData& data = GameData::CharacterDatas()[key];
    const bool was = data.unlocked;
    if (!was) {
        data.unlocked = true;
        GameData::SaveCharacterDatas();
    }
    GameData::SetCurrentCharacter(CharacterKeyName(key));
    return was;
}

const char* SkinController::CurrentSkinName() {
    CharacterKey key = ParseCharacterKey(GameData::CurrentCharacter()).value_or(CharacterKey::BasicSpider);
    if (SkinController* s = Instance()) key = s->GetCurrentCharacter();
    return CharacterKeyName(key);
}

}  // namespace game
