/*
 * Builds the popups for a won, failed or lost level, for a new character and for the finished
 * tutorial, and registers each builder under its resource name. VideoButton and PopupPanel supply
 * the parts they share. In the popups that offer a video, the tap and the result travel
 * separately: the click calls a method of the popup, and the ad controller's close event later
 * calls OnRewardFinish with a bool. The controller sits on the video button's object and can be
 * null, in which case rewardAd is not assigned and the close event is not bound.
 */
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/prefabs/screens/ScreenAds.h"
#include "game/prefabs/screens/ScreenLayouts.h"
#include "game/prefabs/screens/SkinFigure.h"
#include "game/prefabs/ui/UiKit.h"
#include "game/ui/popup/PopupFail.h"
#include "game/ui/popup/PopupLose.h"
#include "game/ui/popup/PopupNewCharacter.h"
#include "game/ui/popup/PopupTutorialComplete.h"
#include "game/ui/popup/PopupWin.h"
#include "game/ui/widgets/LocalizedText.h"
#include "kit/ui/ButtonMaster.h"
#include "sdk/ads/BaseShowRewardedController.h"

namespace game {
namespace {

using engine::Transform;
using engine::Vec2;
using Size = UiKit::TextSize;
using Style = UiKit::ButtonStyle;
using Icon = UiKit::IconKind;

// A video button: the label beside the camera mark.
kit::ButtonMaster* VideoButton(Transform* parent, const std::string& name, const std::string& label, Vec2 pos,
                               Vec2 size = {560, 150}) {
    auto* b = UiKit::Button(parent, name, "", Style::Video, pos, size);
    // The icon's centre lies 80 in from the left edge and the label takes the rest. At a width of
    // 560 the icon is at -200 and ends at -164, while the label is 400 wide around x = 40 and
    // starts at -160. A much narrower button would leave the label little room, as its width is
    // size.x - 160.
    UiKit::Icon(b->transform(), "Icon", Icon::Video, {-size.x / 2 + 80, 0}, 72);
    UiKit::Caption(b->transform(), "Label", label, Size::Body, {40, 0}, {size.x - 160, size.y})
        ->raycastTarget = false;
    return b;
}

// Lays the dim and then the panel over it, with the title's centre 100 below the panel's top edge:
// a height of 1180 puts it at y = 490. The child name "Title" is part of the contract, because
// BuildFail looks the text up by it.
engine::Image* PopupPanel(Transform* root, Vec2 size, const std::string& title, engine::Color titleColor) {
    UiKit::Dim(root);
    engine::Image* panel = UiKit::Panel(root, "Panel", {0, 0}, size);
    UiKit::Caption(panel->transform(), "Title", title, Size::Title, {0, size.y / 2 - 100}, {size.x - 80, 110},
                   titleColor);
    return panel;
}

engine::GameObject* BuildWin(Transform* parent) {
    auto* box = UiKit::NewScreen<PopupWin>(parent, PopupWin::RESOURCE, true);
    engine::Image* panel = PopupPanel(box->transform(), {900, 1180}, "win.title", UiKit::Accent);
    Transform* p = panel->transform();
    box->textLevel =
        UiKit::Caption(p, "Level", "common.level", Size::Heading, {0, 370}, {700, 80}, UiKit::TextMuted);
    UiKit::Icon(p, "Star", Icon::Star, {0, 230}, 150, UiKit::Accent);

    engine::Image* coins = UiKit::Box(p, "Coins", {0, 70}, {460, 110}, UiKit::PanelInset, "round_panel");
    coins->raycastTarget = false;
    UiKit::Icon(coins->transform(), "Coin", Icon::Coin, {-130, 0}, 80);
    // The amount is written once from PopupWin::REWARD, the same constant the collect button
    // shows, so the two figures agree.
    UiKit::Label(coins->transform(), "Amount", "+" + std::to_string(PopupWin::REWARD), Size::Heading, {50, 0},
                 {260, 90}, UiKit::Accent);

    engine::RectTransform* group = UiKit::Element(p, "SkinProgress", {0, -110}, {780, 170});
    // Everything about the next skin hangs under this one element, so the popup can hide the icon,
    // caption, bar and percentage by switching a single object.
    box->groupProgress = group->gameObject();
    engine::Image* icon =
        UiKit::Box(group->transform(), "Icon", {-310, 0}, {140, 140}, {1, 1, 1, 1}, "circle");
    icon->raycastTarget = false;
    box->iconCharacter = icon;
    UiKit::Caption(group->transform(), "Caption", "win.next_skin", Size::Tiny, {80, 50}, {560, 50},
                   UiKit::TextMuted);
    UiKit::Box(group->transform(), "Track", {80, -20}, {560, 56}, UiKit::PanelInset, "round")->raycastTarget =
        false;
    // Lies exactly over the track and is cut by its fill amount: 0.25 shows 140 of the 560 units.
    // The percentage label is created afterwards so that it stays readable on top of the bar.
    engine::Image* fill = UiKit::Box(group->transform(), "Fill", {80, -20}, {560, 56}, UiKit::Primary);
    fill->raycastTarget = false;
    fill->type = engine::ImageType::Filled;
    fill->fillMethod = engine::FillMethod::Horizontal;
    box->fillProgress = fill;
    box->textProgress = UiKit::Label(group->transform(), "Percent", "0%", Size::Small, {80, -20}, {300, 56});

    auto* reward = VideoButton(p, "Reward", "win.reward_video", {0, -330});
    // VideoButton captioned the button from the key alone; this binding adds the reward amount as
    // the text's argument. The caption is found by the child name "Label", and the result is used
    // unchecked, so renaming that child in VideoButton would break this line.
    LocalizedText::Bind(reward->transform()->Find("Label")->gameObject()->GetComponent<engine::Text>(),
                        "win.reward_video", {std::to_string(PopupWin::REWARD_VIDEO)});
    // The bool from the close event is passed on unchanged, so OnRewardFinish has to handle both
    // outcomes.
    if (sdk::BaseShowRewardedController* ad = ScreenAds::Rewarded(reward->gameObject(), "popup_win")) {
        box->rewardAd = ad;
        ad->onRewardedAdsClosed.AddListener(box, [box](bool ok) { box->OnRewardFinish(ok); });
    }
    reward->onClick.AddListener(box, [box] { box->OnClickReward(); });
    auto* plain = UiKit::Button(p, "NoThanks", "win.collect", Style::Ghost, {0, -490}, {440, 110});
    // This is a plain button, so its text is looked up by type and not by the "Label" name that
    // video buttons use.
    LocalizedText::Bind(plain->GetComponentInChildren<engine::Text>(true), "win.collect",
                        {std::to_string(PopupWin::REWARD)});
    plain->onClick.AddListener(box, [box] { box->OnClickNoThanks(); });
    UiKit::FinishScreen(box);
    return box->gameObject();
}

// Makes one marker of the enemy row. PopupFail stores this function in elementProgress, and the
// position stays zero because the layout group arranges the row.
engine::Image* FailMarker(Transform* parent) {
    engine::Image* m = UiKit::Box(parent, "Marker", {}, {64, 64}, {1, 1, 1, 1}, "circle_enemy_live");
    m->raycastTarget = false;
    return m;
}

engine::GameObject* BuildFail(Transform* parent) {
    auto* box = UiKit::NewScreen<PopupFail>(parent, PopupFail::RESOURCE, true);
    engine::Image* panel = PopupPanel(box->transform(), {900, 1000}, "fail.fall", UiKit::Danger);
    Transform* p = panel->transform();
    // PopupPanel returns only the panel, so the title is looked up by name. With this pointer the
    // popup can replace "fail.fall", which is just the text it is built with.
    box->textTitle = p->Find("Title")->gameObject()->GetComponent<engine::Text>();
    box->textLevel =
        UiKit::Caption(p, "Level", "common.level", Size::Heading, {0, 280}, {700, 80}, UiKit::TextMuted);
    UiKit::Caption(p, "Caption", "fail.enemies", Size::Tiny, {0, 170}, {700, 50}, UiKit::TextMuted);
    engine::RectTransform* row = UiKit::Element(p, "Progress", {0, 100}, {800, 70});
    auto* layout = row->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    // Markers are 64 wide, so ten of them with their gaps take 784 of the row's 800 units and
    // eleven would need 864.
    layout->spacing = 16;
    layout->childAlignment = engine::TextAnchor::MiddleCenter;
    box->progress = row->gameObject();
    box->elementProgress = &FailMarker;

    auto* revive = VideoButton(p, "Revive", "fail.revive", {0, -120});
    if (sdk::BaseShowRewardedController* ad = ScreenAds::Rewarded(revive->gameObject(), "revive")) {
        box->rewardAd = ad;
        ad->onRewardedAdsClosed.AddListener(box, [box](bool ok) { box->OnRewardFinish(ok); });
    }
    revive->onClick.AddListener(box, [box] { box->OnClickRevive(); });
    // The popup also gets the button's object, so it can withdraw the revive offer while the
    // refusal button stays.
    box->btnRevive = revive->gameObject();
    auto* no = UiKit::Button(p, "NoThanks", "fail.no_thanks", Style::Ghost, {0, -320}, {440, 110});
    no->onClick.AddListener(box, [box] { box->ClickNoThanks(); });
    UiKit::FinishScreen(box);
    return box->gameObject();
}

// The layout is fixed once built: PopupLose receives no pointers to its parts, and its single
// button leads to Restart.
engine::GameObject* BuildLose(Transform* parent) {
    auto* box = UiKit::NewScreen<PopupLose>(parent, PopupLose::RESOURCE, true);
    engine::Image* panel = PopupPanel(box->transform(), {860, 760}, "lose.title", UiKit::Danger);
    Transform* p = panel->transform();
    UiKit::Icon(p, "Mark", Icon::Close, {0, 60}, 180, UiKit::Danger);
    // Named "Restart" for scripts; it reloads the level behind the home screen, so it reads "home".
    auto* restart = UiKit::Button(p, "Restart", "lose.home", Style::Primary, {0, -230});
    UiKit::Icon(restart->transform(), "Icon", Icon::Home, {-150, 0}, 64);
    restart->onClick.AddListener(box, [box] { box->Restart(); });
    UiKit::FinishScreen(box);
    return box->gameObject();
}

engine::GameObject* BuildNewCharacter(Transform* parent) {
    auto* box = UiKit::NewScreen<PopupNewCharacter>(parent, PopupNewCharacter::RESOURCE, true);
    engine::Image* panel = PopupPanel(box->transform(), {900, 1160}, "newskin.title", UiKit::Accent);
    Transform* p = panel->transform();
    engine::Image* stage = UiKit::Panel(p, "Stage", {0, 160}, {560, 560}, UiKit::PanelInset);
    stage->raycastTarget = false;
    engine::Image* preview =
        UiKit::Box(stage->transform(), "Preview", {0, 0}, {460, 460}, {1, 1, 1, 1}, "circle");
    preview->raycastTarget = false;
    // The popup gets both a flat image and, in previewModel, the SkinFigure function. The figure
    // depends on a character key that is not known here, so it cannot be built along with the
    // template.
    box->previewCharacter = preview;
    box->previewModel = &SkinFigure;
    box->textName = UiKit::Label(p, "Name", "", Size::Heading, {0, -180}, {800, 80});

    auto* ads = VideoButton(p, "Unlock", "newskin.unlock", {0, -320});
    if (sdk::BaseShowRewardedController* ad = ScreenAds::Rewarded(ads->gameObject(), "new_character")) {
        box->rewardAd = ad;
        ad->onRewardedAdsClosed.AddListener(box, [box](bool ok) { box->OnRewardFinish(ok); });
    }
    ads->onClick.AddListener(box, [box] { box->OnClickAds(); });
    box->btnAds = ads->gameObject();
    // Has the same position and size as the Unlock button, 560 by 150 at y = -320, and would cover
    // it if both were active. The popup therefore gets both objects and has to show one at a time.
    auto* free = UiKit::Button(p, "Free", "newskin.claim", Style::Primary, {0, -320}, {560, 150});
    free->onClick.AddListener(box, [box] { box->Close(); });
    box->btnFree = free->gameObject();
    auto* lose = UiKit::Button(p, "LoseIt", "newskin.lose_it", Style::Ghost, {0, -480}, {400, 100});
    // Free and this button both call Close without arguments, so Close cannot tell which of them
    // was tapped.
    lose->onClick.AddListener(box, [box] { box->Close(); });
    box->btnLoseIt = lose->gameObject();
    UiKit::FinishScreen(box);
    return box->gameObject();
}

engine::GameObject* BuildTutorialComplete(Transform* parent) {
    auto* box = UiKit::NewScreen<PopupTutorialComplete>(parent, PopupTutorialComplete::RESOURCE, true);
    engine::Image* panel = PopupPanel(box->transform(), {860, 760}, "tutdone.title", UiKit::Primary);
    Transform* p = panel->transform();
    UiKit::Icon(p, "Check", Icon::Check, {0, 120}, 160, UiKit::Primary);
    // The text line is the one part this popup keeps a pointer to; the check mark and the title
    // stay as built.
    box->text = UiKit::Caption(p, "Text", "tutdone.text", Size::Heading, {0, -40}, {700, 90});
    auto* next = UiKit::Button(p, "Continue", "common.continue", Style::Primary, {0, -230});
    next->onClick.AddListener(box, [box] { box->Close(); });
    UiKit::FinishScreen(box);
    return box->gameObject();
}

}  // namespace

// The resource name and the builder must belong to the same popup class, since the registration
// itself takes any builder of this signature.
void RegisterResultPopups() {
    engine::Resources::Register(PopupWin::RESOURCE, &BuildWin);
    engine::Resources::Register(PopupFail::RESOURCE, &BuildFail);
    engine::Resources::Register(PopupLose::RESOURCE, &BuildLose);
    engine::Resources::Register(PopupNewCharacter::RESOURCE, &BuildNewCharacter);
    engine::Resources::Register(PopupTutorialComplete::RESOURCE, &BuildTutorialComplete);
}

}  // namespace game
