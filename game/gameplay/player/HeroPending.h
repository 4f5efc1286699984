#pragma once
// Sound, haptics and the web-mark pool are being written alongside; these silent forms keep the
// hero's calls in place until they land.
#include "game/common/pool/ObjectProvider.h"

namespace game {

struct GameSound {
    static constexpr const char* SpiderShoot = "spider_shoot";
    static constexpr const char* PlayerGetHit = "player_get_hit";
    static constexpr const char* RockBreak = "rock_break";
};

class AudioController {
public:
    static void PlaySound(const char* /*group*/) {}
};

class VibrateUtil {
public:
    static void VibrateLightImpact() {}
};

class FxSpiderWebProvider : public ProviderOf<FxSpiderWebProvider> {};

}  // namespace game
