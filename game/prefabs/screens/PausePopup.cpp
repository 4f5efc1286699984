/*
 * Builds the pause popup's object tree and registers the builder under PopupPause::RESOURCE. The
 * screen root carries the menu panel, the quit confirmation panel and a large countdown label side
 * by side, and the popup gets a pointer to each. Of these three, the confirmation and the
 * countdown are switched off before the screen is handed over. Button listeners only call the
 * popup's methods, so switching between the three is left to PopupPause.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/prefabs/screens/ScreenLayouts.h"
#include "game/prefabs/ui/UiKit.h"
#include "game/ui/popup/PopupPause.h"
#include "kit/ui/ButtonMaster.h"

namespace game {
namespace {

using engine::Transform;
using Size = UiKit::TextSize;
using Style = UiKit::ButtonStyle;
using Icon = UiKit::IconKind;

// Siblings draw in creation order, so the dim comes first and the countdown, created last, lies on
// top.
engine::GameObject* BuildPause(Transform* parent) {
    auto* box = UiKit::NewScreen<PopupPause>(parent, PopupPause::RESOURCE, true);
    Transform* root = box->transform();
    UiKit::Dim(root);

    engine::Image* menu = UiKit::Panel(root, "Menu", {0, 0}, {860, 900});
    Transform* m = menu->transform();
    UiKit::Caption(m, "Title", "pause.title", Size::Title, {0, 330}, {780, 110}, UiKit::Accent);
    auto* resume = UiKit::Button(m, "Resume", "pause.resume", Style::Primary, {0, 140}, {560, 150});
    UiKit::Icon(resume->transform(), "Icon", Icon::Play, {-200, 0}, 64);
    // The lambda captures box as a plain pointer, so it may only run while the popup is alive; the
    // button sits in the popup's own tree.
    resume->onClick.AddListener(box, [box] { box->Resume(); });
    auto* settings = UiKit::Button(m, "Settings", "pause.settings", Style::Secondary, {0, -40}, {560, 150});
    UiKit::Icon(settings->transform(), "Icon", Icon::Gear, {-200, 0}, 64);
    settings->onClick.AddListener(box, [box] { box->OpenSettings(); });
    auto* home = UiKit::Button(m, "Home", "pause.home", Style::Danger, {0, -220}, {560, 150});
    UiKit::Icon(home->transform(), "Icon", Icon::Home, {-200, 0}, 64);
    home->onClick.AddListener(box, [box] { box->AskHome(); });
    box->menu = menu->gameObject();

    engine::Image* ask = UiKit::Panel(root, "Confirm", {0, 0}, {860, 760});
    Transform* c = ask->transform();
    UiKit::Caption(c, "Title", "quit.title", Size::Heading, {0, 260}, {780, 100}, UiKit::Accent);
    UiKit::Caption(c, "Message", "quit.message", Size::Body, {0, 130}, {780, 90}, UiKit::TextMuted);
    auto* leave = UiKit::Button(c, "Leave", "quit.confirm", Style::Danger, {0, -50}, {560, 150});
    leave->onClick.AddListener(box, [box] { box->ConfirmHome(); });
    auto* stay = UiKit::Button(c, "Stay", "quit.cancel", Style::Primary, {0, -230}, {560, 150});
    stay->onClick.AddListener(box, [box] { box->CancelHome(); });
    box->confirm = ask->gameObject();
    // Both panels are centred on the same point, so an active confirmation would cover most of the
    // menu: 860 by 760 over 860 by 900.
    ask->gameObject()->SetActive(false);

    engine::Text* count =
        UiKit::Label(root, "Countdown", "3", Size::Title, {0, 0}, {600, 400}, UiKit::Accent);
    // Replaces the font size that Size::Title gave, which is why the label's box is as large as
    // 600 by 400.
    count->fontSize = 260;
    count->gameObject()->SetActive(false);
    box->countdown = count;
    UiKit::FinishScreen(box);
    return box->gameObject();
}

}  // namespace

void RegisterPausePopup() {
    engine::Resources::Register(PopupPause::RESOURCE, &BuildPause);
}

}  // namespace game
