#pragma once

namespace game {

// The stored game values the ad placements read. The game's stored-data classes are not in the
// tree yet; the default reads the same preference keys they use ("关卡", "ShowAd", "CountAppOpen").
class AdsGameData {
  public:
    virtual ~AdsGameData() = default;
    virtual int Level() const = 0;
    virtual bool ShowAd() const = 0;
    virtual int CountAppOpen() const = 0;

    static const AdsGameData& Current();
    // Not owned; nullptr restores the preference-store default.
    static void SetCurrent(const AdsGameData* data);
};

}  // namespace game
