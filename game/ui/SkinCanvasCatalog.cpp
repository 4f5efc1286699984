#include "game/ui/SkinCanvasCatalog.h"

#include "game/common/GameConstants.h"
#include "game/common/GameData.h"
#include "game/ui/UiSound.h"
#include "kit/events/EventDispatcher.h"

namespace game {
namespace {

using K = CharacterKey;
using R = Rarity;

// Level-earned skins take consecutive ranges of five levels; video skins have no level range
// (0..0), so only the shop offers them.
const std::vector<SkinAsset>& Table() {
    static const std::vector<SkinAsset> table = {
        {K::BasicSpider, R::Common, 0, 0, 0, 0, {0.86f, 0.16f, 0.20f, 1}},
        {K::Spider2099, R::Common, 0, 5, 0, 0, {0.16f, 0.30f, 0.80f, 1}},
        {K::SpiderNoir, R::Common, 5, 10, 0, 0, {0.25f, 0.25f, 0.28f, 1}},
        {K::SpiderGirl, R::Common, 10, 15, 0, 0, {0.95f, 0.45f, 0.70f, 1}},
        {K::SpiderPig, R::Common, 0, 0, 2, 0, {0.98f, 0.62f, 0.66f, 1}},
        {K::Scorpion, R::Common, 0, 0, 3, 0, {0.95f, 0.78f, 0.18f, 1}},
        {K::Batman, R::Rare, 15, 20, 0, 0, {0.18f, 0.18f, 0.24f, 1}},
        {K::Matrix, R::Rare, 0, 0, 3, 0, {0.12f, 0.70f, 0.30f, 1}},
        {K::Cyborg, R::Rare, 20, 25, 0, 0, {0.60f, 0.64f, 0.70f, 1}},
        {K::Ironman, R::Rare, 0, 0, 4, 0, {0.80f, 0.20f, 0.12f, 1}},
        {K::Panda, R::Rare, 25, 30, 0, 0, {0.95f, 0.95f, 0.95f, 1}},
        {K::Deadpood, R::Rare, 0, 0, 5, 0, {0.62f, 0.08f, 0.10f, 1}},
        {K::Mario, R::Epic, 30, 40, 0, 0, {0.90f, 0.12f, 0.12f, 1}},
        {K::Kunglao, R::Epic, 0, 0, 6, 0, {0.30f, 0.40f, 0.75f, 1}},
        {K::MasterYi, R::Epic, 40, 50, 0, 0, {0.55f, 0.75f, 0.25f, 1}},
        {K::Rainbow, R::Epic, 0, 0, 8, 0, {0.70f, 0.35f, 0.95f, 1}},
        {K::Megaman, R::Epic, 50, 60, 0, 0, {0.20f, 0.55f, 0.95f, 1}},
    };
    return table;
}

}  // namespace

const std::vector<CharacterKey>& SkinCanvasCatalog::CatalogueOrder() {
    static const std::vector<CharacterKey> order = [] {
        std::vector<CharacterKey> keys;
        for (const SkinAsset& a : Table()) keys.push_back(a.characterKey);
        return keys;
    }();
    return order;
}

const SkinAsset& SkinCanvasCatalog::Asset(CharacterKey key) {
    for (const SkinAsset& a : Table())
        if (a.characterKey == key) return a;
    return Table().front();
}

std::vector<CharacterKey> SkinCanvasCatalog::KeysOfRarity(Rarity rarity) {
    std::vector<CharacterKey> keys;
    for (const SkinAsset& a : Table())
        if (a.rarity == rarity) keys.push_back(a.characterKey);
    return keys;
}

CharacterData& SkinCanvasCatalog::GetCharacterData(CharacterKey key) { return GameData::CharacterDatas()[key]; }

bool SkinCanvasCatalog::IsUnlocked(CharacterKey key) {
    const CharacterData& d = GetCharacterData(key);
    const SkinAsset& a = Asset(key);
    if (d.countAdsWatched >= a.totalAdsToUnlock && GameData::Level() > a.levelToUnlock) return true;
    return d.unlocked;
}

CharacterKey SkinCanvasCatalog::CurrentCharacter() {
    return ParseCharacterKey(GameData::CurrentCharacter()).value_or(CharacterKey::BasicSpider);
}

void SkinCanvasCatalog::ChangeCurrentCharacter(CharacterKey key) {
    GameData::SetCurrentCharacter(CharacterKeyName(key));
    if (kit::EventDispatcher::HasInstance())
        kit::EventDispatcherExtension::PostEvent(nullptr, kit::EventID::ChangeCharacter, {});
}

bool SkinCanvasCatalog::UnlockCharacter(CharacterKey key) {
    CharacterData& d = GetCharacterData(key);
    GameData::SetCurrentCharacter(CharacterKeyName(key));
    if (IsUnlocked(key)) return true;
    d.unlocked = true;
    GameData::SaveCharacterDatas();
    if (GameScreen::Name != ScreenName::Loading && UiSound::IsReady()) UiSound::Play(UiSound::UnlockSkin);
    return false;
}

std::optional<CharacterKey> SkinCanvasCatalog::GetCharacterOpenAtLevel(int level) {
    for (const SkinAsset& a : Table())
        if (a.levelToShow <= level && level <= a.levelToUnlock) return a.characterKey;
    return std::nullopt;
}

}  // namespace game
