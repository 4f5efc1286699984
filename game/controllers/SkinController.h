#pragma once
#include "engine/core/Component.h"
#include "game/common/CharacterKey.h"

namespace game {

// The skin catalogue. The current skin is the stored "CurrentCharacter", BasicSpider by default.
class SkinController : public engine::Component {
public:
    static SkinController* Instance() { return s_instance.Get(); }
    CharacterKey GetCurrentCharacter() const;
    // The current skin's key name, also when no catalogue exists yet.
    static const char* CurrentSkinName();
    // True when the skin was already owned; either way it becomes the current skin.
    bool UnlockCharacter(CharacterKey key);

    void Awake() override { s_instance = this; }
    void OnDestroy() override {
        if (s_instance.Get() == this) s_instance.Reset();
    }

private:
    static inline engine::Ref<SkinController> s_instance;
};

}  // namespace game
