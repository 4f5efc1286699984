/*
 * Gives the ad rules their stored values through a replaceable source, by default reading the
 * preference store afresh on each call.
 */
#include "game/ads/AdsGameData.h"

#include "engine/platform/PlayerPrefs.h"

namespace game {
namespace {

class StoredAdsGameData : public AdsGameData {
  public:
    // With nothing stored, the level reads 1 and the launch count 0, so AdPlacementRules starts
    // play without an interstitial.
    int Level() const override { return engine::PlayerPrefs::GetInt("关卡", 1); }
    bool ShowAd() const override { return engine::PlayerPrefs::GetInt("ShowAd", 0) == 1; }
    int CountAppOpen() const override { return engine::PlayerPrefs::GetInt("CountAppOpen", 0); }
};

const StoredAdsGameData g_stored;
const AdsGameData* g_current = nullptr;

}  // namespace

const AdsGameData& AdsGameData::Current() {
    return g_current ? *g_current : g_stored;
}
void AdsGameData::SetCurrent(const AdsGameData* data) {
    g_current = data;
}

}  // namespace game
