#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "game/common/CharacterKey.h"

namespace game {

struct CharacterData;

// The skin catalogue: joins each skin's authored asset with its stored progress, tells which skin
// a level belongs to, unlocks skins and keeps the one the hero wears.
class SkinController : public engine::Component {
  public:
    static SkinController* Instance() { return s_instance.Get(); }

    // The catalogue, in the order skins are enumerated.
    std::vector<std::pair<CharacterKey, std::string>> loadPath;
    std::map<CharacterKey, CharacterData*> characterDatas;
    CharacterKey currentCharacter = CharacterKey::BasicSpider;

    SkinController();

    CharacterData* GetCharacterData(CharacterKey key);
    CharacterData* GetCurrentCharacter();
    CharacterKey GetCurrentCharacterKey() const { return currentCharacter; }
    void ChangeCurrentCharacter(CharacterKey key);
    // True when the skin was already unlocked. Either way it becomes the current skin.
    bool UnlockCharacter(CharacterKey key);
    CharacterData* GetCharacterOpenAtLevel(int level);

    // The current skin's key name, also when no catalogue exists yet.
    static const char* CurrentSkinName();
    // The catalogue order, shared with screens that list skins.
    static const std::vector<CharacterKey>& CatalogueOrder();

    void Awake() override;
    void OnDestroy() override;

  private:
    void MakeCurrent(CharacterKey key);
    const std::string* PathOf(CharacterKey key) const;
    static inline engine::Ref<SkinController> s_instance;
};

}  // namespace game
