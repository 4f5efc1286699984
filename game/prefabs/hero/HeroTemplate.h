#pragma once
#include <string>

#include "game/common/CharacterAsset.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// Builds the hero (rig, body, hands, arrow, probes, rope, health bar, trail) with the authored
// values of content/settings/hero.json, and registers it under every skin's template name.
class HeroTemplate {
  public:
    static constexpr const char* SETTINGS = "settings/hero.json";
    static constexpr const char* ANIM_CONTROLLER = "hero";

    static void Register();
    // The hero as the templates make it; the settings are read (once) from the content folder.
    // Dressed in `look`, or in the default look when null.
    static engine::GameObject* Build(engine::Transform* parent, const std::string& name = "Player",
                                     const CharacterAsset::Look* look = nullptr);
    // A skin's look from its asset; names the figure cannot draw are logged (file and field) once.
    static const CharacterAsset::Look& SkinLook(CharacterKey key);
    // Forget the cached settings (tests that swap the content folder).
    static void ResetCache();

  private:
    static engine::GameObject* BuildUnbatched(engine::Transform* parent, const std::string& name,
                                              const CharacterAsset::Look& look);
};

}  // namespace game
