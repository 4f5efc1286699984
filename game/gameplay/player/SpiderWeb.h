#pragma once
#include "engine/core/Component.h"

namespace engine {
class ParticleSystem;
}

namespace game {

// A web burst, made on first use from the "SpiderWeb" template.
class SpiderWeb : public engine::Component {
  public:
    engine::ParticleSystem* particle = nullptr;

    static SpiderWeb* GetInstance();
    void Play();

    void OnDestroy() override;

  private:
    static inline engine::Ref<SpiderWeb> s_instance;
};

}  // namespace game
