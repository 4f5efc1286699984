/*
 * Connects four switches to the stored settings and steps through the languages. Show copies the
 * stored values into the switches before the popup appears; OnEnable listens for changes, and each
 * handler writes its own setting straight away, so there is no separate save step.
 */
#include "game/ui/popup/PopupSetting.h"

#include <algorithm>

#include "engine/audio/AudioManager.h"

#include "game/common/GameData.h"
#include "game/common/Strings.h"
#include "game/controllers/AudioController.h"
#include "game/ui/widgets/ToggleUI.h"

namespace game {

void PopupSetting::Show() {
    // The switches start from what is stored, not from how they were last left.
    if (ToggleUI* t = soundToggle.Get()) t->SetUI(GameData::SoundOn());
    if (ToggleUI* t = vibrationToggle.Get()) t->SetUI(GameData::VibrationOn());
    if (ToggleUI* t = musicToggle.Get()) t->SetUI(GameData::MusicOn());
    if (ToggleUI* t = shakeToggle.Get()) t->SetUI(GameData::ShakeOn());
    BaseBox::Show();
}

// Listeners are added anew on each enabling, so each connection is handed to OwnWhileEnabled
// rather than kept for the popup's whole life.
void PopupSetting::OnEnable() {
    BaseBox::OnEnable();
    if (ToggleUI* t = soundToggle.Get())
        OwnWhileEnabled(t->OnSwitch.AddListener([this](bool on) { OnOffSound(on); }));
    if (ToggleUI* t = vibrationToggle.Get())
        OwnWhileEnabled(t->OnSwitch.AddListener([this](bool on) { OnOffVibration(on); }));
    if (ToggleUI* t = musicToggle.Get())
        OwnWhileEnabled(t->OnSwitch.AddListener([this](bool on) { OnOffMusic(on); }));
    if (ToggleUI* t = shakeToggle.Get())
        OwnWhileEnabled(t->OnSwitch.AddListener([this](bool on) { OnOffShake(on); }));
}

void PopupSetting::OnOffShake(bool on) {
    GameData::SetShakeOn(on);
}

// Unlike the other switches, this one goes through AudioController instead of writing to GameData
// directly.
void PopupSetting::OnOffMusic(bool on) {
    AudioController::SetMusicOn(on);
}

void PopupSetting::OnOffSound(bool on) {
    GameData::SetSoundOn(on);
    engine::AudioManager::SetSoundEnabled(on);  // videos' sound follows the switch
}

void PopupSetting::OnOffVibration(bool on) {
    GameData::SetVibrationOn(on);
}

// Wraps around: with three languages, index 2 leads to (2 + 1) % 3 = 0. A current language missing
// from the list also starts at 0, which is why an empty list has to return early.
void PopupSetting::NextLanguage() {
    const std::vector<std::string> langs = Strings::Languages();
    if (langs.empty()) return;
    auto it = std::find(langs.begin(), langs.end(), Strings::Language());
    const size_t next = it == langs.end() ? 0 : (static_cast<size_t>(it - langs.begin()) + 1) % langs.size();
    Strings::SetLanguage(langs[next]);
}

}  // namespace game
