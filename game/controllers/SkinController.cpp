/*
 * Joins a skin's stored progress with its asset on first request and caches the record pointer, so
 * later lookups skip the load. Choosing or unlocking a skin first fetches its record, then updates
 * the current key and the stored name together. Instance() finds this object once Awake has run;
 * before that, CurrentSkinName works from the stored name.
 */
#include "game/controllers/SkinController.h"

#include "game/common/CharacterAsset.h"
#include "game/common/CharacterData.h"
#include "game/common/GameConstants.h"
#include "game/common/GameData.h"
#include "game/common/GameSound.h"
#include "game/controllers/AudioController.h"
#include "kit/debug/HBDebug.h"
#include "kit/events/EventDispatcher.h"

namespace game {

const std::vector<CharacterKey>& SkinController::CatalogueOrder() {
    static const std::vector<CharacterKey> order{
        CharacterKey::BasicSpider, CharacterKey::Spider2099, CharacterKey::SpiderNoir,
        CharacterKey::SpiderGirl,  CharacterKey::SpiderPig,  CharacterKey::Scorpion,
        CharacterKey::Batman,      CharacterKey::Matrix,     CharacterKey::Cyborg,
        CharacterKey::Ironman,     CharacterKey::Panda,      CharacterKey::Deadpood,
        CharacterKey::Mario,       CharacterKey::Kunglao,    CharacterKey::MasterYi,
        CharacterKey::Rainbow,     CharacterKey::Megaman,
    };
    return order;
}

SkinController::SkinController() {
    for (CharacterKey k : CatalogueOrder())
        loadPath.emplace_back(k, std::string("Skins/") + CharacterKeyName(k));
}

void SkinController::Awake() {
    s_instance = this;
    // An unknown stored name falls back without rewriting the stored value.
    currentCharacter = ParseCharacterKey(GameData::CurrentCharacter()).value_or(CharacterKey::BasicSpider);
}

void SkinController::OnDestroy() {
    // The handle is cleared just by the controller it points to, so destroying an older one leaves
    // its replacement registered.
    if (s_instance.Get() == this) s_instance.Reset();
}

const std::string* SkinController::PathOf(CharacterKey key) const {
    for (auto& [k, path] : loadPath)
        if (k == key) return &path;
    return nullptr;
}

CharacterData* SkinController::GetCharacterData(CharacterKey key) {
    // The cached pointer is the address of the record held by the stored map, so that map must
    // keep its records in place while this cache lives.
    if (auto it = characterDatas.find(key); it != characterDatas.end()) return it->second;
    CharacterDataMap& stored = GameData::CharacterDatas();
    CharacterData* record = stored.Find(key);
    if (!record) record = &stored.Add(key, CharacterData{});
    const std::string* path = PathOf(key);
    // Spells the path as the constructor does, so a key left out of the catalogue order still gets
    // an asset path.
    const std::string fallback = std::string("Skins/") + CharacterKeyName(key);
    record->asset = CharacterAsset::Load(path ? *path : fallback, key);
    characterDatas[key] = record;
    return record;
}

CharacterData* SkinController::GetCurrentCharacter() {
    return GetCharacterData(currentCharacter);
}

void SkinController::MakeCurrent(CharacterKey key) {
    currentCharacter = key;
    GameData::SetCurrentCharacter(CharacterKeyName(key));
}

void SkinController::ChangeCurrentCharacter(CharacterKey key) {
    // Called for its side effect: the record and its asset are there before listeners of the event
    // ask for them.
    GetCharacterData(key);
    MakeCurrent(key);
    kit::EventDispatcherExtension::PostEvent(this, kit::EventID::ChangeCharacter, {});
}

bool SkinController::UnlockCharacter(CharacterKey key) {
    CharacterData* r = GetCharacterData(key);
    // Done before the unlock test, so both returns leave the skin worn. No ChangeCharacter event
    // is posted on this route.
    MakeCurrent(key);
    if (r->IsUnlocked()) return true;
    r->UnlockCharacter();
    GameData::SaveCharacterDatas();
    if (GameScreen::Name != ScreenName::Loading && AudioController::IsLoaded())
        AudioController::PlaySound(GameSound::UnlockSkin);
    return false;
}

CharacterData* SkinController::GetCharacterOpenAtLevel(int level) {
    for (auto& [key, path] : loadPath) {
        kit::HBDebug::Log(std::string("suit: ") + CharacterKeyName(key) +
                          " - level: " + std::to_string(level));
        CharacterData* r = GetCharacterData(key);
        // Both ends count: a skin with levelToShow 4 and levelToUnlock 7 matches levels 4 to 7.
        // Where ranges overlap, the earlier skin in the catalogue wins.
        if (r->asset && r->asset->levelToShow <= level && level <= r->asset->levelToUnlock) return r;
    }
    return nullptr;
}

const char* SkinController::CurrentSkinName() {
    if (SkinController* s = Instance()) return CharacterKeyName(s->currentCharacter);
    return CharacterKeyName(
        ParseCharacterKey(GameData::CurrentCharacter()).value_or(CharacterKey::BasicSpider));
}

}  // namespace game
