/*
 * Gives static access to the skin catalogue, passing each call to one SkinController and reading
 * rarity and names from the asset behind a key.
 */
#include "game/ui/SkinCanvasCatalog.h"

#include "engine/core/GameObject.h"
#include "game/common/Strings.h"
#include "game/controllers/SkinController.h"

namespace game {
namespace {

// Uses the existing controller if there is one, otherwise adds one to a new object.
SkinController& Catalogue() {
    if (SkinController* s = SkinController::Instance()) return *s;
    return *engine::GameObject::Create("SkinController")->AddComponent<SkinController>();
}

}  // namespace

// The result keeps the controller's catalogue order; a rarity without skins gives an empty list.
std::vector<CharacterKey> SkinCanvasCatalog::KeysOfRarity(Rarity rarity) {
    std::vector<CharacterKey> keys;
    for (CharacterKey k : SkinController::CatalogueOrder())
        if (Asset(k).rarity == rarity) keys.push_back(k);
    return keys;
}

// Expects each key to have character data with an asset, as both pointers are followed directly.
const CharacterAsset& SkinCanvasCatalog::Asset(CharacterKey key) {
    return *GetCharacterData(key).asset;
}

std::string SkinCanvasCatalog::DisplayName(CharacterKey key) {
    const std::string nameKey = std::string("skin.") + CharacterKeyName(key);
    // A skin with no string-table entry shows the name from its asset.
    return Strings::Has(nameKey) ? Strings::Get(nameKey) : Asset(key).name;
}

CharacterData& SkinCanvasCatalog::GetCharacterData(CharacterKey key) {
    return *Catalogue().GetCharacterData(key);
}

bool SkinCanvasCatalog::IsUnlocked(CharacterKey key) {
    return GetCharacterData(key).IsUnlocked();
}

CharacterKey SkinCanvasCatalog::CurrentCharacter() {
    return Catalogue().GetCurrentCharacterKey();
}

void SkinCanvasCatalog::ChangeCurrentCharacter(CharacterKey key) {
    Catalogue().ChangeCurrentCharacter(key);
}

bool SkinCanvasCatalog::UnlockCharacter(CharacterKey key) {
    return Catalogue().UnlockCharacter(key);
}

// Empty when no skin opens at this level or its data has no asset.
std::optional<CharacterKey> SkinCanvasCatalog::GetCharacterOpenAtLevel(int level) {
    CharacterData* d = Catalogue().GetCharacterOpenAtLevel(level);
    if (!d || !d->asset) return std::nullopt;
    return d->asset->characterKey;
}

}  // namespace game
