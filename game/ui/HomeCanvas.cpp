/*
 * Draws the home screen's level progress and leads from it into play, settings and the shop. Each
 * enable recomputes the row from the saved level: RowLevel, then GroupStart, then the preview
 * picture and marker colours. Tapping start goes through the interstitial rules if a controller is
 * set, and PlayGame then closes this screen before the game begins.
 */
#include "game/ui/HomeCanvas.h"

#include <cmath>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdPlacementRules.h"
#include "game/ads/CrossPromotionCard.h"
#include "game/ads/ShowInterstitialController.h"
#include "game/common/GameConstants.h"
#include "game/common/GameData.h"
#include "game/controllers/GameController.h"
#include "game/ui/GameCanvas.h"
#include "game/ui/ScreenPaint.h"
#include "game/ui/SkinCanvas.h"
#include "game/ui/ToolLevel.h"
#include "game/ui/popup/PopupSetting.h"
#include "game/ui/widgets/LocalizedText.h"

namespace game {

void HomeCanvas::Awake() {
    BaseBox::Awake();
    s_instance = this;
    if (ToolLevel* t = tool.Get()) t->gameObject()->SetActive(false);
}

void HomeCanvas::OnDestroy() {
    if (s_instance.Get() == this) s_instance.Reset();
}

void HomeCanvas::OnEnable() {
    BaseBox::OnEnable();
    Refresh();
}

int HomeCanvas::RowLevel(int level) {
    // Past MaxLevel the row is drawn for a number from 10 to 59: level 123 there gives 23 + 10 =
    // 33. The label still shows the real level.
    return level > GameConstants::MaxLevel ? (level % 50) + 10 : level;
}

int HomeCanvas::GroupStart(int rowLevel) {
    // Groups begin at 1, 6, 11 and so on: row level 7 gives 5 * 2 - 4 = 6, and 10 also gives 6.
    return 5 * static_cast<int>(std::ceil(static_cast<double>(rowLevel) / 5.0)) - 4;
}

int HomeCanvas::PreviewIndex(int groupStart, int count) {
    // With no pictures the result is -1, which Refresh checks before indexing; it also avoids a
    // modulo by zero.
    if (count <= 0) return -1;
    // Moves one entry per group and wraps: with 4 pictures, start 6 gives 2 and start 16 gives 0.
    return (groupStart / 5 + 1) % count;
}

// For row level 7 in the group from 6, marker 6 is green, 7 yellow and 8 white.
engine::Color HomeCanvas::MarkerColor(int markerLevel, int rowLevel) {
    if (markerLevel < rowLevel) return {0, 1, 0, 1};
    if (markerLevel > rowLevel) return {1, 1, 1, 1};
    return {1, 235.0f / 255.0f, 4.0f / 255.0f, 1};
}

void HomeCanvas::Refresh() {
    const int level = GameData::Level();
    const int row = RowLevel(level);
    const int start = GroupStart(row);
    const int preview = PreviewIndex(start, static_cast<int>(listSpritePreviewLevel.size()));
    if (engine::Image* img = previewLevel.Get(); img && preview >= 0) {
        img->sprite = listSpritePreviewLevel[static_cast<size_t>(preview)];
        // The colour list may be shorter than the sprite list; a picture without an entry keeps
        // its current tint.
        if (static_cast<size_t>(preview) < listColorPreviewLevel.size())
            PaintImage(img, listColorPreviewLevel[static_cast<size_t>(preview)]);
    }
    for (size_t i = 0; i < levelElements.size(); ++i)
        PaintImage(levelElements[i].Get(), MarkerColor(start + static_cast<int>(i), row));
    LocalizedText::Bind(textLevel.Get(), "common.level", {std::to_string(level)});
}

void HomeCanvas::OnTapToStart() {
    ShowInterstitialController* inter = interPlayGame.Get();
    if (!inter) {
        PlayGame();
        return;
    }
    // Above the free levels the interstitial's finish (bound in the template) starts play.
    AdPlacementRules::StartPlay(*inter, [this] { PlayGame(); });
}

void HomeCanvas::PlayGame() {
    // Play starts before the HUD is shown because GameCanvas::Show reads the controller's play
    // data.
    Close([] {
        if (GameController* g = GameController::Instance()) g->PlayGame();
        if (GameCanvas* hud = GameCanvas::Setup()) hud->Show();
    });
}

void HomeCanvas::OpenSetting() {
    if (PopupSetting* p = PopupSetting::Setup()) p->Show();
}

void HomeCanvas::OpenCrossPromotion() {
    CrossPromotionCard::Show();
}

void HomeCanvas::OpenSkin() {
    if (SkinCanvas* shop = SkinCanvas::Setup()) shop->Show();
}

}  // namespace game
