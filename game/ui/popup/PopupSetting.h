#pragma once
#include "game/ui/Screen.h"

namespace game {

class ToggleUI;

// Sound, music and vibration switches. Opening shows the stored states of all three.
class PopupSetting : public Screen<PopupSetting> {
  public:
    static constexpr const char* RESOURCE = "PopupSetting";
    engine::Ref<ToggleUI> soundToggle;
    engine::Ref<ToggleUI> musicToggle;
    engine::Ref<ToggleUI> vibrationToggle;

    void Show() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnOffSound(bool on);
    void OnOffVibration(bool on);
    void OnOffMusic(bool on);  // stored under "MusicOn", heard at once

  private:
    int _soundListener = 0;
    int _vibrationListener = 0;
    int _musicListener = 0;
};

}  // namespace game
