#pragma once
#include "game/ui/Screen.h"

namespace game {

class ToggleUI;

// Sound, music, vibration and screen-shake switches and the language. Opening shows the stored states.
class PopupSetting : public Screen<PopupSetting> {
  public:
    static constexpr const char* RESOURCE = "PopupSetting";
    engine::Ref<ToggleUI> soundToggle;
    engine::Ref<ToggleUI> musicToggle;
    engine::Ref<ToggleUI> vibrationToggle;
    engine::Ref<ToggleUI> shakeToggle;  // stored under "ShakeOn"

    void Show() override;
    void OnEnable() override;
    void OnOffSound(bool on);
    void OnOffVibration(bool on);
    void OnOffMusic(bool on);  // stored under "MusicOn", heard at once
    void OnOffShake(bool on);
    // Switches to the next language of the string table; every shown text follows.
    void NextLanguage();

};

}  // namespace game
