#pragma once
#include <string>

#include "game/common/CharacterData.h"
#include "kit/data/SystemData.h"

namespace game {

// The game's settings and progress on top of the kit's stored data.
class GameData : public kit::SystemData {
  public:
    static bool SoundOn();
    static void SetSoundOn(bool v);
    static bool VibrationOn();
    static void SetVibrationOn(bool v);
    static bool MusicOn();
    static void SetMusicOn(bool v);
    // Screen shake on kills, blasts and hard landings (the settings' switch).
    static bool ShakeOn();
    static void SetShakeOn(bool v);
    static std::string CurrentCharacter();
    static void SetCurrentCharacter(const std::string& v);
    static int TotalPlayTime();
    static void SetTotalPlayTime(int v);
    static bool ShowAd();
    static void SetShowAd(bool v);
    static std::string JsonCharacterDatas();
    static void SetJsonCharacterDatas(const std::string& v);
    static bool Rate();
    static void SetRate(bool v);
    static int TotalBoosterSpeed();
    static void SetTotalBoosterSpeed(int v);
    static int CurrentHealth();
    static void SetCurrentHealth(int v);
    static int CountUnlockRandomWithMoney();
    static void SetCountUnlockRandomWithMoney(int v);

    // Decoded once from "JsonCharacterDatas", then kept for the process.
    static CharacterDataMap& CharacterDatas();
    static void SaveCharacterDatas();
    // Forgets the decoded map (a new store was opened).
    static void ResetCache();

    // Where an unreadable "JsonCharacterDatas" text is kept so no skin progress is thrown away.
    static constexpr const char* KEY_UNREADABLE_CHARACTER_DATAS = "JsonCharacterDatas.unreadable";

  private:
    static inline CharacterDataMap* s_characterDatas = nullptr;
};

}  // namespace game
