/*
 * Fills the fail popup from one GamePlayData and carries out the player's choice. SetData has to
 * come before Show, because Show reads the stored copy to decide whether the revive button
 * appears. From there a completed rewarded ad revives and brings back the HUD, while declining
 * cancels the game.
 */
#include "game/ui/popup/PopupFail.h"

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/Method.h"
#include "game/controllers/GameController.h"
#include "game/ui/GameCanvas.h"
#include "game/ui/widgets/LocalizedText.h"
#include "sdk/ads/BaseShowRewardedController.h"

namespace game {

namespace {
constexpr engine::Color LIVE{1, 1, 1, 1};
constexpr engine::Color DIED{0.88f, 0.27f, 0.30f, 1};
}  // namespace

// Several causes share a title, so sword, axe and shield all give "fail.blade". A cause that
// matches no branch falls through to "fail.hit".
const char* PopupFail::TitleKey(const std::optional<std::string>& method) {
    const std::string m = method.value_or("");
    if (m == Method::Fall) return "fail.fall";
    if (m == Method::Gun) return "fail.shot";
    if (m == Method::Sword || m == Method::Axe || m == Method::Shield) return "fail.blade";
    if (m == Method::Bomb) return "fail.blast";
    if (m == Method::Trap || m == Method::Laser || m == Method::Dumbbell) return "fail.trap";
    return "fail.hit";
}

PopupFail* PopupFail::SetData(const GamePlayData& data) {
    engine::Log::Debug("Show popup fail");
    gamePlayData = data;
    LocalizedText::Bind(textLevel.Get(), "common.level", {std::to_string(data.level)});
    LocalizedText::Bind(textTitle.Get(), TitleKey(data.methodDie));
    // The list only grows here. Markers left from a bigger level are kept and hidden below: with 5
    // in the list and 3 enemies, indexes 3 and 4 are switched off.
    while (static_cast<int>(listElement.size()) < data.totalEnemies && elementProgress && progress)
        listElement.push_back(elementProgress(progress->transform()));
    for (size_t i = 0; i < listElement.size(); ++i) {
        engine::Image* m = listElement[i].Get();
        if (!m) continue;
        const int n = static_cast<int>(i);
        m->gameObject()->SetActive(n < data.totalEnemies);
        // Deaths fill from the left: with 5 enemies and 2 dead, markers 0 and 1 show as died and 2
        // to 4 as live.
        const bool died = n < data.countEnemyDied;
        m->sprite = died ? enemyDied : enemyLive;
        m->color = died ? DIED : LIVE;
    }
    return this;
}

void PopupFail::Show() {
    BaseBox::Show();
    if (auto* b = btnRevive.Get()) b->SetActive(!gamePlayData.isRevived);
}

void PopupFail::OnClickRevive() {
    if (auto* ad = rewardAd.Get()) ad->Show();
}

// An unfinished ad leaves the popup open, so the player can still try again or decline.
void PopupFail::OnRewardFinish(bool success) {
    if (!success) return;
    if (GameController* g = GameController::Instance()) g->Revive();
    Close([] {
        if (GameCanvas* hud = GameCanvas::Setup()) hud->Show();
    });
}

void PopupFail::ClickNoThanks() {
    Close([] {
        if (GameController* g = GameController::Instance()) g->CancelGame();
    });
}

}  // namespace game
