/*
 * Builds the settings, rating, no-internet and text-notice popups in code and registers a builder
 * for each. The builders share one order: NewScreen makes an inactive root with the popup class on
 * it, the body is laid out and its live parts are stored in that class's fields, and FinishScreen
 * closes the template. The first three start from Frame, which returns the panel their content
 * hangs on; the notice uses neither frame nor shade. Button taps are passed to methods of the
 * popup class.
 */
#include "game/prefabs/ui/PopupTemplates.h"

#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/prefabs/ui/UiKit.h"
#include "game/ui/popup/PopupNoInternet.h"
#include "game/ui/popup/PopupRate.h"
#include "game/ui/popup/PopupSetting.h"
#include "game/ui/popup/PopupText.h"
#include "game/ui/widgets/GButton.h"
#include "game/ui/widgets/ToggleUI.h"
#include "kit/ui/ButtonMaster.h"

namespace game {
namespace {

using engine::Transform;
using engine::Vec2;
using K = UiKit;

// The shared popup frame: shade, panel, title and a close cross in the corner.
Transform* Frame(BaseBox* box, const char* title, Vec2 size) {
    // Added before the panel so that it lies behind it.
    K::Dim(box->transform());
    Transform* panel = K::Panel(box->transform(), "Panel", {0, 0}, size)->transform();
    // Placed from the panel's top edge so that it fits any height: 90 units down with a height of
    // 120 leaves 30 above it. For the 860 by 1220 settings panel that means y 520 and a width of
    // 764.
    K::Panel(panel, "Header", {0, size.y * 0.5f - 90}, {size.x - 2 * K::Margin, 120}, K::PanelInset);
    K::Caption(panel, "Title", title, K::TextSize::Heading, {0, size.y * 0.5f - 90}, {size.x - 240, 110});
    // The centre is 40 units in from the corner and half the button is 60, so the cross overhangs
    // the panel by 20 on both sides.
    kit::ButtonMaster* close = K::Button(panel, "Close", "", K::ButtonStyle::Danger,
                                         {size.x * 0.5f - 40, size.y * 0.5f - 40}, K::SmallButtonSize);
    K::Icon(close->transform(), "Icon", K::IconKind::Close, {0, 0}, 64);
    close->onClick.AddListener(box, [box] { box->Close(); });
    return panel;
}

engine::GameObject* BuildSetting(Transform* parent) {
    auto* box = K::NewScreen<PopupSetting>(parent, PopupSetting::RESOURCE, true);
    Transform* panel = Frame(box, "settings.title", {860, 1220});
    struct Row {
        const char* name;
        const char* label;
        K::IconKind icon;
        // A pointer to member, so that one loop can build the rows and still put each switch into
        // its own field of the popup.
        engine::Ref<ToggleUI> PopupSetting::*field;
    };
    const Row rows[] = {
        {"Sound", "settings.sound", K::IconKind::Sound, &PopupSetting::soundToggle},
        {"Music", "settings.music", K::IconKind::Music, &PopupSetting::musicToggle},
        {"Vibration", "settings.vibration", K::IconKind::Vibration, &PopupSetting::vibrationToggle},
        {"Shake", "settings.shake", K::IconKind::Vibration, &PopupSetting::shakeToggle}};
    // Rows are 150 tall with a step of 165, leaving gaps of 15. The four switches land at 360,
    // 195, 30 and -135, and the language row takes the y left after the loop, -300. One more row
    // would push it into the Ok button, whose top is at -400.
    float y = 360;
    for (const Row& r : rows) {
        Transform* row = K::Panel(panel, r.name, {0, y}, {760, 150}, K::PanelInset)->transform();
        K::Icon(row, "Icon", r.icon, {-300, 0}, 84, K::Accent);
        K::Caption(row, "Label", r.label, K::TextSize::Body, {-60, 0}, {360, 100}, K::TextMain,
                   engine::TextAnchor::MiddleLeft);
        box->*(r.field) = K::Switch(row, "Switch", {250, 0});
        y -= 165;
    }
    // The language row: its button shows the language in use, each tap moves to the next one.
    Transform* lang = K::Panel(panel, "Language", {0, y}, {760, 150}, K::PanelInset)->transform();
    K::Caption(lang, "Label", "settings.language", K::TextSize::Body, {-200, 0}, {300, 100}, K::TextMain,
               engine::TextAnchor::MiddleLeft);
    // The label is bound to a string-table key, not to fixed text, so it changes along with the
    // language that the tap selects.
    kit::ButtonMaster* pick = K::Button(lang, "LanguageNext", "settings.language_name",
                                        K::ButtonStyle::Secondary, {200, 0}, {300, 110});
    pick->onClick.AddListener(box, [box] { box->NextLanguage(); });
    kit::ButtonMaster* ok = K::Button(panel, "Ok", "common.ok", K::ButtonStyle::Primary, {0, -470});
    // Does the same as the corner cross: there is no separate apply or cancel step.
    ok->onClick.AddListener(box, [box] { box->Close(); });
    K::FinishScreen(box);
    return box->gameObject();
}

engine::GameObject* BuildRate(Transform* parent) {
    auto* box = K::NewScreen<PopupRate>(parent, PopupRate::RESOURCE, true);
    Transform* panel = Frame(box, "rate.title", {900, 820});
    K::Caption(panel, "Message", "rate.message", K::TextSize::Body, {0, 150}, {780, 90}, K::TextMuted);
    Transform* stars = K::Element(panel, "Stars", {0, 0}, {800, 150})->transform();
    // Names run from Star1 to Star5 while i starts at 0. The centres go from -320 to 320 in steps
    // of 160, so the 136-unit stars are 24 apart.
    for (int i = 0; i < 5; ++i) {
        const std::string name = "Star" + std::to_string(i + 1);
        // The unlit look is read from the popup's own starDark, so the template starts in the same
        // state the class uses for a dark star.
        engine::Image* star = K::Box(stars, name, {-320.0f + 160.0f * static_cast<float>(i), 0}, {136, 136},
                                     box->starDark.tint, box->starDark.sprite.c_str());
        star->gameObject()->AddComponent<kit::ButtonMaster>();
        // No onClick listener is added to the stars here; btnName is what tells them apart, so
        // renaming one changes what its button reports.
        star->gameObject()->AddComponent<GButton>()->btnName = name;
        K::Icon(star->transform(), "Shine", K::IconKind::Star, {0, 0}, 96, {1, 1, 1, 0.85f});
    }
    // The popup is given the row and not five pointers, so the stars are reached as its children,
    // in the order they were created.
    box->stars = stars->gameObject();
    kit::ButtonMaster* submit = K::Button(panel, "Submit", "rate.submit", K::ButtonStyle::Primary, {0, -250});
    submit->onClick.AddListener(box, [box] { box->Submit(); });
    box->btnSubmit = submit;
    K::FinishScreen(box);
    return box->gameObject();
}

engine::GameObject* BuildNoInternet(Transform* parent) {
    auto* box = K::NewScreen<PopupNoInternet>(parent, PopupNoInternet::RESOURCE, true);
    Transform* panel = Frame(box, "nointernet.title", {860, 760});
    // The tint is white, but this kind draws its bars in the darker shade, a 0.7 grey, with a red
    // slash across them.
    K::Icon(panel, "Icon", K::IconKind::NoSignal, {0, 110}, 180, K::TextMain);
    K::Caption(panel, "Message", "nointernet.message", K::TextSize::Small, {0, -60}, {760, 140},
               K::TextMuted);
    kit::ButtonMaster* ok = K::Button(panel, "Ok", "common.ok", K::ButtonStyle::Primary, {0, -240});
    ok->onClick.AddListener(box, [box] { box->Close(); });
    K::FinishScreen(box);
    return box->gameObject();
}

// A passing notice: without Frame there is no shade, no panel and no close button in the template.
engine::GameObject* BuildText(Transform* parent) {
    auto* box = K::NewScreen<PopupText>(parent, PopupText::RESOURCE, true);
    engine::Image* bg = K::Box(box->transform(), "Bg", {0, 0}, {1000, 150}, {0, 0, 0, 0.4f}, "round_panel");
    bg->raycastTarget = false;  // a notice never blocks the screen under it
    // A Label and not a Caption, because the message is filled in later and must not be tied to
    // one string-table key.
    engine::Text* label = K::Label(bg->transform(), "Message", "", K::TextSize::Body, {0, 0}, {940, 130});
    box->bg = bg;
    box->messageLabel = label;
    K::FinishScreen(box);
    return box->gameObject();
}

}  // namespace

// The name registered is the same constant the builder passes to NewScreen, so the resource name
// and the popup's popupName stay equal.
void RegisterPopupTemplates() {
    engine::Resources::Register(PopupSetting::RESOURCE, &BuildSetting);
    engine::Resources::Register(PopupRate::RESOURCE, &BuildRate);
    engine::Resources::Register(PopupNoInternet::RESOURCE, &BuildNoInternet);
    engine::Resources::Register(PopupText::RESOURCE, &BuildText);
}

}  // namespace game
