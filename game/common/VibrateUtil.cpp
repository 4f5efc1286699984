/*
 * Sends named haptic presets to the engine. The public methods differ only in the preset name and
 * share Play, which reads the vibration switch on each call, so a changed setting applies at once.
 */
#include "game/common/VibrateUtil.h"

#include "engine/platform/Haptics.h"
#include "game/common/GameData.h"

namespace game {

void VibrateUtil::Play(const char* preset) {
    if (!GameData::VibrationOn()) return;
    engine::Haptics::Play(preset);
}

void VibrateUtil::VibrateSelection() {
    Play("selection");
}
void VibrateUtil::VibrateSuccess() {
    Play("success");
}
void VibrateUtil::VibrateLightImpact() {
    Play("light_impact");
}
void VibrateUtil::VibrateMediumImpact() {
    Play("medium_impact");
}
void VibrateUtil::VibrateSoftImpact() {
    Play("soft_impact");
}

}  // namespace game
