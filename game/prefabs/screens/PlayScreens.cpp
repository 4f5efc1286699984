/*
 * Builds the trees of the home screen, the in-game HUD and the tutorial overlay, and registers
 * each builder under its screen's resource name. Every builder works in the same order: create the
 * screen component, add the children under its root, give the component pointers to the parts it
 * has to drive, and call FinishScreen at the end. What a tap does is decided in the screen
 * classes, since the listeners here just forward to one method each. RegisterScreenLayouts is the
 * common entry point and also runs the registration of the result popups, the skin shop and the
 * pause popup.
 */
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/AdPlacementRules.h"
#include "game/ads/ShowHideBannerController.h"
#include "game/ads/ShowInterstitialController.h"
#include "game/gameplay/BoosterSpeed.h"
#include "game/prefabs/screens/ScreenAds.h"
#include "game/prefabs/screens/ScreenLayouts.h"
#include "game/prefabs/ui/UiKit.h"
#include "game/ui/GameCanvas.h"
#include "game/ui/HomeCanvas.h"
#include "game/ui/ToolLevel.h"
#include "game/ui/TutorialCanvas.h"
#include "game/ui/widgets/GButton.h"
#include "game/ui/widgets/HorizontalUI.h"
#include "game/ui/widgets/TutorialClip.h"
#include "game/ui/widgets/UpdateResource.h"
#include "kit/ui/ButtonMaster.h"
#include "sdk/ads/BaseShowRewardedController.h"

namespace game {
namespace {

using engine::Color;
using engine::Transform;
using engine::Vec2;
using Size = UiKit::TextSize;
using Style = UiKit::ButtonStyle;
using Icon = UiKit::IconKind;

// Anchors are fractions of the parent, x from the left and y from the bottom, so {0.5, 1} is the
// middle of the top edge. Offsets from a top or right anchor have to be negative to point into the
// screen.
constexpr Vec2 TOP{0.5f, 1};
constexpr Vec2 BOTTOM{0.5f, 0};
constexpr Vec2 TOP_LEFT{0, 1};
constexpr Vec2 TOP_RIGHT{1, 1};
constexpr Vec2 BOTTOM_RIGHT{1, 0};

// Puts both anchor corners on one point, so the element keeps its size when the parent's size
// changes and its position counts from that point. With TOP_LEFT, a position of {190, -100} means
// 190 to the right of the corner and 100 below it. The component's object must have a
// RectTransform, because the lookup result is used unchecked.
void Anchor(engine::Component* c, Vec2 anchor) {
    auto* rt = c->GetComponent<engine::RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
}

// The coin total in a pill.
void CoinCounter(Transform* parent, Vec2 anchor, Vec2 pos) {
    engine::Image* pill = UiKit::Box(parent, "Coins", pos, {300, 96}, UiKit::PanelFill, "round_panel");
    // Decoration is taken out of raycasts throughout these builders, so that it does not catch
    // taps meant for what lies under it.
    pill->raycastTarget = false;
    Anchor(pill, anchor);
    UiKit::Icon(pill->transform(), "CoinIcon", Icon::Coin, {-100, 0}, 64);
    engine::Text* label =
        UiKit::Label(pill->transform(), "Value", "0", Size::Body, {36, 0}, {190, 80}, UiKit::Accent);
    // The updater has to sit on the label's own object; nothing in this builder changes the text
    // after the initial "0".
    label->gameObject()->AddComponent<UpdateResource>();
}

// Makes one enemy marker for the HUD row. The position stays zero because the row's layout group
// places its children. The signature must match HorizontalUI::markerTemplate, which stores this
// function.
engine::Image* HudMarker(Transform* parent) {
    engine::Image* m = UiKit::Box(parent, "Marker", {}, {60, 60}, {1, 1, 1, 1}, "circle_marker_light");
    m->raycastTarget = false;
    return m;
}

engine::GameObject* BuildHome(Transform* parent) {
    auto* box = UiKit::NewScreen<HomeCanvas>(parent, HomeCanvas::RESOURCE, false);
    Transform* root = box->transform();

    CoinCounter(root, TOP_LEFT, {190, -100});
    auto* setting =
        UiKit::Button(root, "Setting", "", Style::Secondary, {-100, -100}, UiKit::SmallButtonSize);
    Anchor(setting, TOP_RIGHT);
    setting->GetComponent<GButton>()->isShowCanvas = true;
    UiKit::Icon(setting->transform(), "Icon", Icon::Gear, {}, 72);
    setting->onClick.AddListener(box, [box] { box->OpenSetting(); });
    // The promotion slot: the maker's other game, opened as a full-screen video on a tap.
    auto* promo =
        UiKit::Button(root, "MoreGames", "", Style::Secondary, {-100, -250}, UiKit::SmallButtonSize);
    Anchor(promo, TOP_RIGHT);
    UiKit::Icon(promo->transform(), "Icon", Icon::Video, {}, 72);
    UiKit::Caption(promo->transform(), "Caption", "home.more_games", Size::Small, {-50, -100}, {260, 50},
                   UiKit::TextMuted);
    promo->onClick.AddListener(box, [box] { box->OpenCrossPromotion(); });

    engine::Text* title =
        UiKit::Caption(root, "Title", "common.title", Size::Title, {0, -300}, {900, 140}, UiKit::Accent);
    title->fontSize = 120;
    Anchor(title, TOP);
    box->textLevel = UiKit::Caption(root, "Level", "common.level", Size::Heading, {0, 520}, {800, 90});

    // Preview of the group of five levels, with the progress row on it.
    engine::Image* preview = UiKit::Panel(root, "Preview", {0, 180}, {820, 420}, UiKit::Secondary);
    preview->raycastTarget = false;
    box->previewLevel = preview;
    // Both lists hold five entries, so an index that is valid in one is valid in the other; keep
    // their lengths equal when adding a preview.
    box->listSpritePreviewLevel = {"round_preview_city", "round_preview_docks", "round_preview_lab",
                                   "round_preview_tower", "round_preview_night"};
    box->listColorPreviewLevel = {{0.20f, 0.30f, 0.55f, 1},
                                  {0.16f, 0.42f, 0.48f, 1},
                                  {0.36f, 0.26f, 0.52f, 1},
                                  {0.50f, 0.30f, 0.24f, 1},
                                  {0.14f, 0.18f, 0.36f, 1}};
    UiKit::Caption(preview->transform(), "Caption", "home.next_levels", Size::Small, {0, 150}, {700, 60},
                   UiKit::TextMuted);
    UiKit::Box(preview->transform(), "Track", {0, -20}, {640, 12}, UiKit::PanelInset)->raycastTarget = false;
    // The markers are spaced 160 apart at x = -320, -160, 0, 160 and 320, so the first and last
    // sit exactly on the ends of the 640-wide track. They are created after the track to draw over
    // it, and levelElements receives them from left to right.
    for (int i = 0; i < 5; ++i) {
        engine::Image* m = UiKit::Box(preview->transform(), "Marker" + std::to_string(i),
                                      {-320.0f + 160.0f * i, -20}, {84, 84}, {1, 1, 1, 1}, "circle");
        m->raycastTarget = false;
        box->levelElements.emplace_back(m);
    }

    auto* play = UiKit::Button(root, "Play", "home.play", Style::Primary, {0, -420}, {560, 170});
    // The label is a child that UiKit::Button made, so it has to be fetched to enlarge it; true
    // makes the search include inactive objects.
    play->GetComponentInChildren<engine::Text>(true)->fontSize = 70;
    play->onClick.AddListener(box, [box] { box->OnTapToStart(); });
    auto* skin = UiKit::Button(root, "Skin", "home.skins", Style::Secondary, {0, -640}, UiKit::ButtonSize);
    skin->GetComponent<GButton>()->isShowCanvas = true;
    skin->onClick.AddListener(box, [box] { box->OpenSkin(); });

    // Developer panel, hidden on creation.
    engine::Image* panel = UiKit::Panel(root, "ToolLevel", {0, -160}, {600, 160}, UiKit::PanelInset);
    // The component lives on the panel itself, so switching the panel's object off takes the value
    // and both buttons with it. The two listeners below call this component directly and do not
    // pass through HomeCanvas.
    auto* tool = panel->gameObject()->AddComponent<ToolLevel>();
    tool->textLevel = UiKit::Label(panel->transform(), "Value", "1", Size::Heading, {}, {200, 100});
    auto* down = UiKit::Button(panel->transform(), "Down", "common.minus", Style::Danger, {-220, 0},
                               UiKit::SmallButtonSize);
    down->onClick.AddListener(tool, [tool] { tool->GiamLevel(); });
    auto* up = UiKit::Button(panel->transform(), "Up", "common.plus", Style::Primary, {220, 0},
                             UiKit::SmallButtonSize);
    up->onClick.AddListener(tool, [tool] { tool->TangLevel(); });
    box->tool = tool;

    // A swapped maker may return null. In that case interPlayGame is not assigned and no follow-up
    // is bound, so HomeCanvas must be able to start play without the controller. Otherwise the
    // binding gives the controller PlayGame as the step to run.
    if (ShowInterstitialController* inter = ScreenAds::Interstitial(box->gameObject(), "play_game")) {
        box->interPlayGame = inter;
        AdPlacementRules::BindStartPlay(*inter, [box] { box->PlayGame(); });
    }
    UiKit::FinishScreen(box);
    return box->gameObject();
}

engine::GameObject* BuildHud(Transform* parent) {
    auto* box = UiKit::NewScreen<GameCanvas>(parent, GameCanvas::RESOURCE, false);
    Transform* root = box->transform();
    // Bands that the HUD sits in, so its marks read apart from the level scrolling under them.
    for (int i = 0; i < 2; ++i) {
        // Index 0 is the top band and 1 the bottom one. Each centre lies half the band's height in
        // from its edge, so the band touches that edge: the bottom one is 180 tall at y = 90 and
        // covers 0 to 180, the top one is 240 tall at y = -120. If a height changes, its offset
        // must become half of the new value. Being created first, the bands draw behind the rest
        // of the HUD.
        engine::Image* band =
            UiKit::Box(root, i ? "BottomBand" : "TopBand", {0, i ? 90.0f : -120.0f},
                       {1080, i ? 180.0f : 240.0f}, {0.03f, 0.04f, 0.09f, i ? 0.35f : 0.5f});
        band->raycastTarget = false;
        Anchor(band, i ? BOTTOM : TOP);
    }

    auto* home = UiKit::Button(root, "Home", "", Style::Secondary, {100, -100}, UiKit::SmallButtonSize);
    Anchor(home, TOP_LEFT);
    UiKit::Icon(home->transform(), "Icon", Icon::Home, {}, 72);
    home->onClick.AddListener(box, [box] { box->AskHome(); });
    auto* pause = UiKit::Button(root, "Pause", "", Style::Secondary, {240, -100}, UiKit::SmallButtonSize);
    Anchor(pause, TOP_LEFT);
    // The pause mark is drawn from two bars, each 18 wide with its centre 16 from the middle,
    // which leaves a gap of 14 between them.
    UiKit::Box(pause->transform(), "BarLeft", {-16, 0}, {18, 60}, UiKit::TextMain)->raycastTarget = false;
    UiKit::Box(pause->transform(), "BarRight", {16, 0}, {18, 60}, UiKit::TextMain)->raycastTarget = false;
    pause->onClick.AddListener(box, [box] { box->OpenPause(); });
    CoinCounter(root, TOP_RIGHT, {-190, -100});

    engine::Text* level = UiKit::Caption(root, "Level", "common.level", Size::Heading, {0, -100}, {520, 90});
    Anchor(level, TOP);
    box->textLevel = level;

    engine::RectTransform* row = UiKit::Element(root, "Enemies", {0, -180}, {900, 64}, TOP);
    auto* layout = row->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    // With markers 60 wide, n of them need 60n + 14(n - 1) units: 12 take 874 of the row's 900,
    // while 13 would need 948.
    layout->spacing = 14;
    layout->childAlignment = engine::TextAnchor::MiddleCenter;
    auto* markers = row->gameObject()->AddComponent<HorizontalUI>();
    // The row is empty in the template; HorizontalUI receives the function that makes a marker,
    // not a marker object to copy.
    markers->markerTemplate = &HudMarker;
    box->uiEnemy = markers;

    // The booster: its label, the charge count (or "+2" with the video mark when none is left), the
    // cooldown bar and the shade over a button that is cooling down.
    auto* booster = UiKit::Button(root, "Booster", "", Style::Video, {-170, 260}, {260, 120});
    Anchor(booster, BOTTOM_RIGHT);
    UiKit::Caption(booster->transform(), "Label", "hud.boost", Size::Small, {-28, 10}, {170, 70})
        ->raycastTarget = false;
    // The booster logic sits on the button's object and is wired by hand below: each part it
    // drives is created first and then assigned to its field. The creation order is also the
    // drawing order, so the mask has to stay last to shade the label, count and bar.
    auto* logic = booster->gameObject()->AddComponent<BoosterSpeed>();
    logic->btn = booster;
    engine::Text* count =
        UiKit::Label(booster->transform(), "Count", "", Size::Body, {86, 10}, {90, 70}, UiKit::Accent);
    logic->numberText = count;
    // Alpha 0 makes this box an invisible holder. The camera mark is its child, so switching the
    // holder's object on or off takes the mark along, whereas changing the holder's colour would
    // not.
    engine::Image* adIcon = UiKit::Box(booster->transform(), "AdIcon", {-150, 0}, {64, 64}, {1, 1, 1, 0});
    adIcon->raycastTarget = false;
    UiKit::Icon(adIcon->transform(), "Icon", Icon::Video, {}, 60);
    logic->iconAd = adIcon;
    UiKit::Box(booster->transform(), "Track", {0, -40}, {220, 14}, UiKit::Track, "round_track")
        ->raycastTarget = false;
    engine::Image* fill = UiKit::Box(booster->transform(), "Fill", {0, -40}, {220, 14}, {1, 1, 1, 1}, "");
    // A filled image draws only a share of its rectangle: at a fill amount of 0.5 it covers 110 of
    // the 220 units. It has to keep the track's position and size for the bar to line up.
    fill->type = engine::ImageType::Filled;
    fill->fillMethod = engine::FillMethod::Horizontal;
    fill->raycastTarget = false;
    logic->fill = fill;
    // Same size as the button, so the shade covers it completely. It takes no raycasts, which
    // leaves taps to the button beneath.
    engine::Image* mask =
        UiKit::Box(booster->transform(), "Mask", {}, {260, 120}, {0, 0, 0, 0.45f}, "round_mask");
    mask->raycastTarget = false;
    logic->mask = mask;
    // The controller goes on the button's object, next to the booster logic. If the maker gives
    // none, UseShowController is not called and the booster is left without a video to show.
    if (sdk::BaseShowRewardedController* ad = ScreenAds::Rewarded(booster->gameObject(), "booster"))
        logic->UseShowController(ad);
    box->boosterSpeed = booster->gameObject();

    engine::Text* streak =
        UiKit::Label(root, "KillStreak", "", Size::Title, {0, 380}, {1000, 140}, UiKit::Accent);
    streak->fontSize = 96;
    streak->color.a = 0;  // shown by each kill, then fades
    box->killStreakLabel = streak;
    engine::GameObject* fxGo = engine::GameObject::Create("KillStreakEffect", root);
    // The effect emits by burst alone: the rate is zero and 24 particles leave at time 0. With
    // looping and playOnAwake off, it stays still until something plays it. Particles live 0.5 to
    // 0.8 seconds, so the longest outlast the 0.6 second duration, and they fade to alpha 0
    // instead of vanishing abruptly.
    auto* fx = fxGo->AddComponent<engine::ParticleSystem>(64);
    fx->looping = false;
    fx->playOnAwake = false;
    fx->duration = 0.6f;
    fx->rateOverTime = 0;
    fx->bursts = {{0, 24}};
    fx->shape = engine::ParticleSystem::Shape::Circle;
    fx->startLifetime = {0.5f, 0.8f};
    fx->startSpeed = {2, 4};
    fx->startSize = {0.15f, 0.3f};
    fx->startColorMin = UiKit::Accent;
    fx->startColorMax = {1, 1, 1, 1};
    fx->colorOverLifeEnd = {1, 1, 1, 0};
    using G = engine::ParticleSystem::Glyph;
    fx->rowGlyphs = {G::Circle, G::Diamond, G::Triangle, G::Square, G::Star,
                     G::Star,   G::Streak,  G::Streak,   G::Star};
    box->killStreakEffect = fx;

    auto* banner = box->gameObject()->AddComponent<ShowHideBannerController>();
    // The controller is switched off right after it is added; bannerInGame is the handle through
    // which GameCanvas can enable it.
    banner->SetEnabled(false);
    box->bannerInGame = banner;
    UiKit::FinishScreen(box);
    return box->gameObject();
}

engine::GameObject* BuildTutorial(Transform* parent) {
    auto* box = UiKit::NewScreen<TutorialCanvas>(parent, TutorialCanvas::RESOURCE, false);
    Transform* root = box->transform();
    engine::Image* bg = UiKit::Dim(root, "Bg");
    // Replaces the colour that Dim chose with black at 75 percent.
    bg->color = {0, 0, 0, 0.75f};
    box->bg = bg;

    // The two points are bare elements used for their positions. PointStart has the same {0, 120}
    // as the content panel below and PointEnd lies 350 units higher, so move PointStart and the
    // panel together.
    box->pointStart = UiKit::Element(root, "PointStart", {0, 120}, {10, 10});
    box->pointEnd = UiKit::Element(root, "PointEnd", {0, 470}, {10, 10});
    engine::Image* content = UiKit::Panel(root, "Content", {0, 120}, {900, 560});
    content->raycastTarget = false;
    box->tutorialContent = content->GetComponent<engine::RectTransform>();
    engine::Image* video =
        UiKit::Panel(content->transform(), "Video", {0, 60}, {820, 360}, UiKit::PanelInset);
    video->raycastTarget = false;
    // The clip: the hero, its line as dots, a wall or an enemy, and the finger.
    auto* clip = video->gameObject()->AddComponent<TutorialClip>();
    const Color dotColor{1, 1, 1, 0.9f};
    // The loop bound is the size constant of TutorialClip, so every slot in dots gets an image.
    // The dots are created before the wall, enemy, hero and finger and so draw behind them.
    for (int i = 0; i < TutorialClip::DOTS; ++i)
        clip->dots[i] =
            UiKit::Box(video->transform(), "Dot" + std::to_string(i), {0, 0}, {18, 18}, dotColor, "dot");
    clip->wall = UiKit::Box(video->transform(), "Wall", {340, 0}, {40, 320}, {0.42f, 0.45f, 0.52f, 1});
    clip->target =
        UiKit::Box(video->transform(), "Enemy", {260, -95}, {56, 120}, {0.85f, 0.36f, 0.22f, 1}, "pill");
    clip->hero =
        UiKit::Box(video->transform(), "Hero", {-280, -110}, {60, 60}, {0.86f, 0.13f, 0.18f, 1}, "dot");
    clip->finger = UiKit::Box(video->transform(), "Finger", {0, -40}, {84, 84}, {1, 1, 1, 0.85f}, "dot");
    clip->clip = "tutorial_aim";
    // Runs only after the part pointers and the clip name are set; keep it at the end of this
    // group when adding a part.
    clip->Pose(0.0f);
    box->videoPlayer = clip;
    box->description =
        UiKit::Label(content->transform(), "Description", "", Size::Body, {0, -200}, {840, 120});
    // The text keys and the clip names run in parallel, three of each: index 1 pairs
    // "tutorial.fly" with "tutorial_fly". The clip name set above equals entry 0.
    box->tutorialText = {"tutorial.aim", "tutorial.fly", "tutorial.strike"};
    box->videoTutorial = {"tutorial_aim", "tutorial_fly", "tutorial_strike"};

    auto* tap =
        UiKit::Button(root, "TapToStart", "tutorial.tap_to_start", Style::Primary, {0, -520}, {620, 160});
    tap->onClick.AddListener(box, [box] { box->PlayGame(); });
    // The canvas gets the objects of this button and of Skip, not the button components, so it can
    // switch them on and off as a whole.
    box->tapToStart = tap->gameObject();
    auto* skip = UiKit::Button(root, "Skip", "tutorial.skip", Style::Ghost, {-150, -100}, {240, 110});
    Anchor(skip, TOP_RIGHT);
    skip->onClick.AddListener(box, [box] { box->Skip(); });
    box->skipButton = skip->gameObject();
    UiKit::FinishScreen(box);
    return box->gameObject();
}

}  // namespace

// Passes the builders as functions without calling them, so no tree is made by this function
// itself.
void RegisterPlayScreens() {
    engine::Resources::Register(HomeCanvas::RESOURCE, &BuildHome);
    engine::Resources::Register(GameCanvas::RESOURCE, &BuildHud);
    engine::Resources::Register(TutorialCanvas::RESOURCE, &BuildTutorial);
}

// A new group of screens needs its own call here, or its templates stay unregistered when only
// this entry point is used.
void RegisterScreenLayouts() {
    RegisterPlayScreens();
    RegisterResultPopups();
    RegisterSkinShop();
    RegisterPausePopup();
}

}  // namespace game
