/*
 * Fills the win popup from the stored play data, pays the coins and moves on. SetData has to come
 * before Show, because Show takes the level for the title, the skin lookup and the progress bar
 * from gamePlayData. Both ways out add to the saved money with a saturating sum, log the earning
 * and leave through BackToHome.
 */
#include "game/ui/popup/PopupWin.h"

#include <cmath>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/GameAnalytics.h"
#include "game/common/GameData.h"
#include "game/common/GameSound.h"
#include "game/common/Strings.h"
#include "game/controllers/GameController.h"
#include "game/ui/ScreenPaint.h"
#include "game/ui/SkinCanvasCatalog.h"
#include "game/ui/UiSound.h"
#include "game/ui/popup/PopupNewCharacter.h"
#include "game/ui/widgets/LocalizedText.h"
#include "kit/helpers/Saturating.h"
#include "sdk/ads/BaseShowRewardedController.h"

namespace game {

float PopupWin::Progress(int level, int levelToShow, int levelToUnlock) {
    const int span = levelToUnlock - levelToShow;
    // Levels 5 to 10 at level 7 give 2 / 5 = 0.4. An empty or reversed range counts as complete,
    // which also keeps the division away from zero.
    float p = span > 0 ? static_cast<float>(level - levelToShow) / static_cast<float>(span) : 1.0f;
    if (p == 0) p = 1;
    return p;
}

void PopupWin::Show() {
    BaseBox::Show();
    UiSound::Play(GameSound::Win);
    LocalizedText::Bind(textLevel.Get(), "common.level", {std::to_string(gamePlayData.level)});
    std::optional<CharacterKey> c = SkinCanvasCatalog::GetCharacterOpenAtLevel(gamePlayData.level);
    // A skin already unlocked outright (the first-run skin, a shop unlock) is neither the "next
    // skin" nor offered again. Level progress is what this popup rewards, so it does not count here.
    if (c && SkinCanvasCatalog::GetCharacterData(*c).unlocked) c.reset();
    if (!c) {
        if (auto* g = groupProgress.Get()) g->SetActive(false);
        return;
    }
    if (auto* g = groupProgress.Get()) g->SetActive(true);
    const CharacterAsset& a = SkinCanvasCatalog::Asset(*c);
    const float p = Progress(gamePlayData.level, a.levelToShow, a.levelToUnlock);
    if (engine::Image* fill = fillProgress.Get()) fill->SetFillAmount(p);
    if (engine::Text* t = textProgress.Get())
        t->text = Strings::Format("common.percent", static_cast<int>(std::lround(p * 100)));
    if (engine::Image* icon = iconCharacter.Get()) {
        icon->sprite = "circle_" + a.icon;
        PaintImage(icon, a.look.body);
    }
    // The exact float comparison holds: at levelToUnlock a number is divided by itself, which
    // gives exactly 1.
    if (p == 1)
        if (PopupNewCharacter* popup = PopupNewCharacter::Setup()) popup->SetCharacter(*c)->Show();
}

void PopupWin::BackToHome() {
    // Continuing is handed to Close as a callback, and the controller is looked up only when that
    // callback runs.
    Close([] {
        if (GameController* g = GameController::Instance()) g->ContinueAfterWin();
    });
}

void PopupWin::OnClickNoThanks() {
    BackToHome();
    GameData::SetMoney(kit::SaturatingAdd(GameData::Money(), REWARD));
    GameAnalytics::LogEarnVirtualCurrency("popup_win", REWARD);
}

void PopupWin::OnClickReward() {
    // Only starts the video; its coins are paid in OnRewardFinish.
    if (auto* ad = rewardAd.Get()) ad->Show();
}

void PopupWin::OnRewardFinish(bool success) {
    // Without success nothing is paid and the popup stays open, so the plain reward can still be
    // taken.
    if (!success) return;
    GameData::SetMoney(kit::SaturatingAdd(GameData::Money(), REWARD_VIDEO));
    GameAnalytics::LogEarnVirtualCurrency("popup_win_reward", REWARD_VIDEO);
    BackToHome();
}

}  // namespace game
