/*
 * Gives typed access to the stored preferences, with the default for a missing key set in its
 * getter. Plain values are read from and written to the preferences on each call, with no copy
 * kept here. The skin map works differently: it is parsed on first use and then shared in memory,
 * and SaveCharacterDatas writes it back as one text. Getter and setter repeat the same key string,
 * so the two must change together, and a changed key no longer finds values already stored.
 */
#include "game/common/GameData.h"

#include "engine/platform/PlayerPrefs.h"
#include "game/common/GameAnalytics.h"
#include "kit/debug/HBDebug.h"

namespace game {

using engine::PlayerPrefs;

bool GameData::SoundOn() {
    return GetBool("SoundOn", true);
}
void GameData::SetSoundOn(bool v) {
    SetBool("SoundOn", v);
}
bool GameData::VibrationOn() {
    return GetBool("VibrationOn", true);
}
void GameData::SetVibrationOn(bool v) {
    SetBool("VibrationOn", v);
}
bool GameData::MusicOn() {
    return GetBool("MusicOn", true);
}
void GameData::SetMusicOn(bool v) {
    SetBool("MusicOn", v);
}
bool GameData::ShakeOn() {
    return GetBool("ShakeOn", true);
}
void GameData::SetShakeOn(bool v) {
    SetBool("ShakeOn", v);
}
// An empty string means no character has been stored yet.
std::string GameData::CurrentCharacter() {
    return PlayerPrefs::GetString("CurrentCharacter", "");
}
void GameData::SetCurrentCharacter(const std::string& v) {
    PlayerPrefs::SetString("CurrentCharacter", v);
}
int GameData::TotalPlayTime() {
    return PlayerPrefs::GetInt("TotalPlayTime", 0);
}
void GameData::SetTotalPlayTime(int v) {
    // Each set also reports the new total to analytics, even when the value has not changed.
    GameAnalytics::LogTotalPlaysProperty(v);
    PlayerPrefs::SetInt("TotalPlayTime", v);
}
bool GameData::ShowAd() {
    return GetBool("ShowAd", false);
}
void GameData::SetShowAd(bool v) {
    SetBool("ShowAd", v);
}
std::string GameData::JsonCharacterDatas() {
    return PlayerPrefs::GetString("JsonCharacterDatas", "");
}
// Writes the text only. A map already in memory is not refreshed, so a later SaveCharacterDatas
// would overwrite this text.
void GameData::SetJsonCharacterDatas(const std::string& v) {
    PlayerPrefs::SetString("JsonCharacterDatas", v);
}
bool GameData::Rate() {
    return GetBool("Rate", false);
}
void GameData::SetRate(bool v) {
    SetBool("Rate", v);
}
int GameData::TotalBoosterSpeed() {
    return PlayerPrefs::GetInt("TotalBoosterSpeed", 0);
}
void GameData::SetTotalBoosterSpeed(int v) {
    PlayerPrefs::SetInt("TotalBoosterSpeed", v);
}
int GameData::CurrentHealth() {
    return PlayerPrefs::GetInt("CurrentHealth", 0);
}
void GameData::SetCurrentHealth(int v) {
    PlayerPrefs::SetInt("CurrentHealth", v);
}
int GameData::CountUnlockRandomWithMoney() {
    return PlayerPrefs::GetInt("CountUnlockRandomWithMoney", 0);
}
void GameData::SetCountUnlockRandomWithMoney(int v) {
    PlayerPrefs::SetInt("CountUnlockRandomWithMoney", v);
}

// Callers get a reference to the one shared map, so their edits are seen everywhere at once but
// are stored only by SaveCharacterDatas. The reference is good until ResetCache.
CharacterDataMap& GameData::CharacterDatas() {
    if (s_characterDatas) return *s_characterDatas;
    s_characterDatas = new CharacterDataMap();
    const std::string text = JsonCharacterDatas();
    // Nothing stored yet is the normal first run: an empty map, with no error logged.
    if (text.empty()) return *s_characterDatas;
    std::string error;
    if (!CharacterDataMap::FromJson(text, *s_characterDatas, error)) {
        // A damaged text must not stop the game from starting, nor be lost by the next save.
        PlayerPrefs::SetString(KEY_UNREADABLE_CHARACTER_DATAS, text);
        kit::HBDebug::LogError("JsonCharacterDatas cannot be read (" + error + "); kept under \"" +
                               KEY_UNREADABLE_CHARACTER_DATAS + "\", starting with no skin progress");
        // FromJson leaves its target alone on failure, so the map is already empty; clearing it
        // keeps that true whatever FromJson does.
        s_characterDatas->clear();
    }
    return *s_characterDatas;
}

void GameData::SaveCharacterDatas() {
    // Goes through CharacterDatas, so a save before any read loads the stored text first and does
    // not write an empty map over it.
    SetJsonCharacterDatas(CharacterDatas().ToJson());
}

// Drops the map without saving, so unsaved edits are lost and references or record pointers taken
// earlier dangle. The next CharacterDatas call parses the stored text again, and its records need
// their asset links set anew.
void GameData::ResetCache() {
    delete s_characterDatas;
    s_characterDatas = nullptr;
}

}  // namespace game
