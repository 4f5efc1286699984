/*
 * Holds the loaded gameplay scene back until loading has finished. OnStartLoad begins the load and
 * sets up ads over several frames, while OnChangePercent feeds the bar and its label. The launch
 * tests in ShouldLoadFaster and OnLoadDone rely on CheckOpen having counted the launch. Both ways
 * out, direct or through the ad controller's onAdClosed, end in OpenSceneGamePlay.
 */
#include "game/loading/Loading.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Application.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ads/SDKInitializer.h"
#include "game/ads/ShowAoaController.h"
#include "game/common/GameConstants.h"
#include "game/common/GameData.h"
#include "game/controllers/SkinController.h"
#include "kit/helpers/Saturating.h"
#include "sdk/ads/AdsMediationController.h"

namespace game {

void Loading::Awake() {
    GameScreen::Name = ScreenName::Loading;
    engine::Application::SetTargetFrameRate(60);
    if (debug) debug->SetActive(false);
}

void Loading::Start() {
    // Added before the base class starts, so the listener is in place whatever the base sets
    // going.
    if (showAppOpenController)
        showAppOpenController->onAdClosed.AddListener(this, [this] { OpenSceneGamePlay(); });
    BaseLoading::Start();
}

void Loading::CheckOpen() {
    BaseLoading::CheckOpen();
    GameData::SetCountAppOpen(kit::SaturatingAdd(GameData::CountAppOpen(), 1));
    // A stored count of 0 has just become 1 and gets the gifts; a stored 1 is now 2 and returns
    // here.
    if (GameData::CountAppOpen() != 1) return;
    if (SkinController* skins = SkinController::Instance()) skins->UnlockCharacter(CharacterKey::BasicSpider);
    GameData::SetMoney(kit::SaturatingAdd(GameData::Money(), 100));
    GameData::SetTotalBoosterSpeed(2);
}

engine::Routine Loading::OnStartLoad() {
    asyncOperation = engine::SceneManager::LoadSceneAsync(GameConstants::SCENE_NAME_GAME_PLAY);
    // Set before the first wait, or the scene could take over while ads are still being set up.
    asyncOperation->allowSceneActivation = false;
    co_await engine::NextFrame{};
    sdk::AdsMediationController* ads = sdk::AdsMediationController::Instance();
    if (ads) ads->InitAoa();
    co_await engine::NextFrame{};
    if (ads) ads->InitInterstitial();
    co_await engine::NextFrame{};
    if (ads) ads->InitRewardedAds();
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    if (ads) ads->StartConsentProgress([] { engine::Log::Debug("Consent Finished"); });
    co_await engine::NextFrame{};
}

std::string Loading::PercentText(float fraction) {
    // Rounding happens after the clamp: 0.996 gives 99.6 and shows "100%", and 1.2 is cut to 100.
    float p = std::clamp(fraction * 100.0f, 0.0f, 100.0f);
    return fmt::format("{:.0f}%", p);
}

void Loading::OnChangePercent(float percent) {
    if (percentText) percentText->text = PercentText(percent);
    if (sliderLoad) sliderLoad->SetValue(percent);
}

bool Loading::ShouldLoadFaster() {
    sdk::AdsMediationController* ads = sdk::AdsMediationController::Instance();
    // A failed ad load counts as ready too, as there is then no ad to wait for.
    bool aoaReady = ads && (ads->LastAoaLoadFailed() || ads->IsAoaAvailable());
    return aoaReady || GameData::CountAppOpen() == 1;
}

void Loading::OnLoadDone() {
    if (GameData::CountAppOpen() == 1 || !showAppOpenController)
        OpenSceneGamePlay();
    else
        showAppOpenController->ShowIfAvailable();
}

void Loading::OpenSceneGamePlay() {
    if (asyncOperation) asyncOperation->allowSceneActivation = true;
}

}  // namespace game
