#pragma once
#include <string>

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
    static engine::GameObject* Build(engine::Transform* parent, const std::string& name = "Player");
    // Forget the cached settings (tests that swap the content folder).
    static void ResetCache();

  private:
    static engine::GameObject* BuildUnbatched(engine::Transform* parent, const std::string& name);
};

}  // namespace game
