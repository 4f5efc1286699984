/*
 * Builds two canvases in code, one for full-screen ads and the consent form and one for the banner
 * and medium rectangle, then polls the mediation hub in LateUpdate and makes the objects match its
 * answer. Nothing here decides when an ad starts or ends: the creative, Close and Agree buttons
 * forward to the hub, and the outcome is picked up by a later poll. Within a frame the trace is
 * updated before the drawing, because the network line uses the unit id the trace has just
 * captured. The hold hook, hold flag and show observer are shared by all views, so they can be set
 * before one exists.
 */
#include "sdk/ads/AdOverlayView.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/adapters/AdNetwork.h"
#include "sdk/ads/AdsMediationController.h"
#include "sdk/ads/HBTAdBreakPanel.h"
#include "sdk/ads/impl/PrimaryAdsMediation.h"
#include "sdk/crosspromotion/CrossPromotionFullscreen.h"
#include "sdk/util/SdkText.h"

namespace sdk {
namespace {

using engine::Color;
using engine::Vec2;

// Kept outside the view so the static setters work with no instance; g_holding mirrors the view's
// held_ for static callers.
std::function<void(bool)> g_holdHook;
bool g_holding = false;
AdOverlayView::ShowObserver g_showObserver = nullptr;

constexpr Color SHADE{0.03f, 0.03f, 0.06f, 1};
constexpr Color CARD{0.95f, 0.95f, 0.97f, 1};
constexpr Color INK{0.10f, 0.11f, 0.16f, 1};
constexpr Color MUTED{0.42f, 0.45f, 0.55f, 1};
constexpr Color TAG{1.0f, 0.80f, 0.10f, 1};

// Both anchors are the same point, so sizeDelta is the real size and pos is the offset from that
// point of the parent. With anchor {1, 1}, for example, a negative pos moves the object inwards
// from the top right corner.
engine::RectTransform* Place(engine::Transform* parent, const char* name, Vec2 pos, Vec2 size,
                             Vec2 anchor = {0.5f, 0.5f}) {
    auto* rt = engine::GameObject::Create(name, parent)->AddComponent<engine::RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return rt;
}

engine::Image* Fill(engine::Transform* parent, const char* name, Vec2 pos, Vec2 size, Color c,
                    const char* sprite = "", Vec2 anchor = {0.5f, 0.5f}) {
    auto* img = Place(parent, name, pos, size, anchor)->gameObject()->AddComponent<engine::Image>();
    img->color = c;
    img->sprite = sprite;
    return img;
}

engine::Image* Cover(engine::Transform* parent, const char* name, Color c) {
    auto* go = engine::GameObject::Create(name, parent);
    go->AddComponent<engine::RectTransform>()->Stretch();
    auto* img = go->AddComponent<engine::Image>();
    img->color = c;
    return img;
}

engine::Text* Label(engine::Transform* parent, const char* name, const std::string& text, int size, Vec2 pos,
                    Vec2 box, Color c, Vec2 anchor = {0.5f, 0.5f}) {
    auto* t = Place(parent, name, pos, box, anchor)->gameObject()->AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = size;
    t->color = c;
    t->alignment = engine::TextAnchor::MiddleCenter;
    return t;
}

// A label on one of the SDK's texts: follows the app's language.
engine::Text* Keyed(engine::Transform* parent, const char* name, const char* key, int size, Vec2 pos,
                    Vec2 box, Color c, Vec2 anchor = {0.5f, 0.5f}) {
    engine::Text* t = Label(parent, name, "", size, pos, box, c, anchor);
    SdkLabel::Bind(t, key);
    return t;
}

// `label` is an SdkText key, or a glyph (the close cross) when `keyed` is false.
engine::Button* Press(engine::Transform* parent, const char* name, const char* label, Vec2 pos, Vec2 size,
                      Color c, Vec2 anchor = {0.5f, 0.5f}, bool keyed = true) {
    engine::Image* img = Fill(parent, name, pos, size, c, "round_button", anchor);
    auto* b = img->gameObject()->AddComponent<engine::Button>();
    // The label takes 42% of the button height, truncated: the 120-unit close button gets 50.4, so
    // size 50.
    const int fontSize = static_cast<int>(size.y * 0.42f);
    if (keyed)
        Keyed(img->transform(), "Label", label, fontSize, {}, size, {1, 1, 1, 1});
    else
        Label(img->transform(), "Label", label, fontSize, {}, size, {1, 1, 1, 1});
    return b;
}

// The canvas survives scene loads and has no parent, so nothing removes it along with the view;
// OnDestroy has to destroy it.
engine::GameObject* NewCanvasRoot(const char* name, int order) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->AddComponent<engine::Canvas>()->SetSortingOrder(order);
    engine::DontDestroyOnLoad(go);
    return go;
}

// Each network's creative gets its own colour, so a screenshot tells which one filled.
Color NetworkColor(const std::string& network) {
    static constexpr Color PALETTE[] = {{0.16f, 0.45f, 0.78f, 1},
                                        {0.62f, 0.25f, 0.70f, 1},
                                        {0.10f, 0.58f, 0.50f, 1},
                                        {0.80f, 0.38f, 0.16f, 1},
                                        {0.72f, 0.20f, 0.36f, 1}};
    // An FNV-1a hash, so a name gives the same colour in every run. The remainder by the palette's
    // five entries is 0 to 4, which means two names can share a colour. The cast to uint8_t keeps
    // bytes above 127 from being sign-extended into the upper bits of the hash.
    uint32_t h = 2166136261u;
    for (char c : network) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return PALETTE[h % (sizeof PALETTE / sizeof PALETTE[0])];
}

// The default branch also takes formats that are not full-screen, so the caller gets a usable key
// for any value.
const char* FormatTitleKey(AdFormat f) {
    switch (f) {
        case AdFormat::Rewarded:
            return "sdk.ad.format.rewarded";
        case AdFormat::RewardedInterstitial:
            return "sdk.ad.format.rewarded_interstitial";
        case AdFormat::AppOpen:
            return "sdk.ad.format.app_open";
        default:
            return "sdk.ad.format.interstitial";
    }
}

// The ad-break notice: a dark sheet with a short message, taking every touch.
engine::GameObject* BuildAdBreak(bool portrait, engine::Transform* parent) {
    engine::GameObject* go =
        engine::GameObject::Create(portrait ? HBTAdBreakPanel::PORTRAIT : HBTAdBreakPanel::LANDSCAPE, parent);
    // One below the full-screen canvas (29999 against 30000), so an ad that opens while the notice
    // is still up is drawn over it.
    go->AddComponent<engine::Canvas>()->SetSortingOrder(AdOverlayView::SORTING_ORDER - 1);
    engine::Transform* root = go->transform();
    Cover(root, "Shade", {0.02f, 0.03f, 0.08f, 0.88f});
    const Vec2 card = portrait ? Vec2{760, 420} : Vec2{1000, 360};
    engine::Image* panel = Fill(root, "Card", {0, 0}, card, {0.13f, 0.16f, 0.27f, 1}, "round_panel");
    // Sits 110 units below the card's upper edge: 100 above the centre on the portrait card (420 /
    // 2 - 110), 70 on the landscape one (360 / 2 - 110).
    Fill(panel->transform(), "Dot", {0, card.y * 0.5f - 110}, {90, 90}, TAG, "circle");
    Keyed(panel->transform(), "Title", "sdk.ad_break.title", 72, {0, -20}, {card.x - 60, 100}, {1, 1, 1, 1});
    Keyed(panel->transform(), "Body", "sdk.ad_break.body", 38, {0, -120}, {card.x - 60, 70},
          {0.70f, 0.75f, 0.88f, 1});
    return go;
}

}  // namespace

// Replaces the previous hook and does not call the new one with the current state: a hook set
// while an ad is up first hears the release. Callers that need the state right away can ask
// IsHolding.
void AdOverlayView::SetHoldHook(std::function<void(bool)> hook) {
    g_holdHook = std::move(hook);
}

bool AdOverlayView::IsHolding() {
    return g_holding;
}

// Holds a single observer; a new one replaces the old, and nullptr turns reporting off.
void AdOverlayView::SetShowObserver(ShowObserver observer) {
    g_showObserver = observer;
}

void AdOverlayView::Notify(bool shown, const Shown& ad) {
    if (g_showObserver) g_showObserver(shown, ad);
}

// Transitions only: the strings are built when an ad comes or goes, never on the frames between.
void AdOverlayView::TrackFullscreen(const AdOverlayState& s) {
    if (s.active == fullscreenUp_) return;
    fullscreenUp_ = s.active;
    if (s.active) {
        AdsMediationController* hub = AdsMediationController::Instance();
        AdNetwork* network = nullptr;
        // Looks at the primary before the backup, the same order in which the hub's CurrentOverlay
        // picks its state. The two must agree, or the unit id would come from a different network
        // than the rest of the record.
        for (BaseAdsMediation* m : {hub ? hub->Primary() : nullptr, hub ? hub->Backup() : nullptr})
            if (!network && m && m->Network() && m->Network()->Overlay().active) network = m->Network();
        lastFullscreen_.format = s.consentForm ? "consent" : AdFormatName(s.format);
        lastFullscreen_.network = s.network;
        // A consent form has no ad unit. ShowFullscreen also tests this string for emptiness to
        // choose between the texts with and without the unit.
        lastFullscreen_.unitId = network && !s.consentForm ? network->ShownUnitId(s.format) : "";
        lastFullscreen_.placement = s.placement;
    }
    // When the ad goes, the record filled at its start is sent again, because the inactive state
    // no longer describes it. The observer thus gets matching up and down reports.
    Notify(s.active, lastFullscreen_);
}

// Uses last.format as the memory of whether the ad is up: empty means down. The call returns early
// when that already agrees with `up`, so a report goes out on a change alone. `source` and its
// network are dereferenced only when `up` is true, and the caller must have checked both for null
// before passing true.
void AdOverlayView::TrackInPlace(AdFormat format, bool up, const BaseAdsMediation* source, Shown& last) {
    if (up == !last.format.empty()) return;
    if (up) {
        last.format = AdFormatName(format);
        last.network = source->Network()->Name();
        last.unitId = source->Network()->ShownUnitId(format);
        last.placement = source->Placement(format);
        Notify(true, last);
        return;
    }
    Notify(false, last);
    // Cleared after the notification, since the observer still needs the format, and clearing it
    // is what marks the ad as down.
    last.format.clear();
}

// A name that is already registered is left alone, so calling this again is harmless and a
// template registered earlier under the same name stays in use.
void AdOverlayView::RegisterTemplates() {
    if (!engine::Resources::Exists(HBTAdBreakPanel::PORTRAIT))
        engine::Resources::Register(HBTAdBreakPanel::PORTRAIT,
                                    [](engine::Transform* p) { return BuildAdBreak(true, p); });
    if (!engine::Resources::Exists(HBTAdBreakPanel::LANDSCAPE))
        engine::Resources::Register(HBTAdBreakPanel::LANDSCAPE,
                                    [](engine::Transform* p) { return BuildAdBreak(false, p); });
}

void AdOverlayView::Awake() {
    RegisterTemplates();
    Build();
    // The shown texts built from arguments are drawn again in the new language.
    textChanged_ = SdkText::AddListener([this] {
        // -1 makes ShowFullscreen treat the ad as new and rewrite its texts on the next frame. The
        // banner label has no such per-frame check, so it is redrawn here directly.
        shownSecond_ = -1;
        ShowBannerLabel();
    });
}

// Reads the banner's active flag and lastBanner_, so on a fresh banner it must run after
// TrackInPlace has filled the record and after SetActive(true). Otherwise the general label would
// be written instead of the network and unit.
void AdOverlayView::ShowBannerLabel() {
    engine::GameObject* banner = banner_.Get();
    engine::Text* t = bannerLabel_.Get();
    if (!banner || !t) return;
    t->text = banner->activeSelf()
                  ? SdkText::Format("sdk.banner.by_unit", {lastBanner_.network, lastBanner_.unitId})
                  : SdkText::Get("sdk.banner.label");
}

void AdOverlayView::OnDestroy() {
    // Releases the app's hold and the pointer first: a view destroyed in the middle of an ad would
    // otherwise leave both taken, with no later LateUpdate to give them back.
    SetHeld(false);
    engine::Input::SetHeldByOverlay(false);
    for (engine::GameObject* go : {root_.Get(), bannerRoot_.Get()})
        if (go) engine::Destroy(go);
}

void AdOverlayView::Build() {
    engine::GameObject* root = NewCanvasRoot("AdOverlay", SORTING_ORDER);
    root_ = root;
    engine::Transform* rt = root->transform();

    // The full-screen ad.
    engine::Image* shade = Cover(rt, "Ad", SHADE);
    ad_ = shade->gameObject();
    engine::Transform* ad = shade->transform();
    engine::Image* creative = Fill(ad, "Creative", {0, 60}, {900, 1180}, NetworkColor(""), "round_panel");
    creative_ = creative;
    auto* click = creative->gameObject()->AddComponent<engine::Button>();
    // The hub is looked up at the moment of the click rather than captured, so a click after the
    // hub is gone does nothing. The Close and Agree buttons do the same.
    click->onClick.AddListener(click, [] {
        if (AdsMediationController* hub = AdsMediationController::Instance()) hub->ClickOverlay();
    });
    engine::Transform* cr = creative->transform();
    Fill(cr, "Tag", {-340, 530}, {150, 70}, TAG, "round_tag");
    Keyed(cr, "TagText", "sdk.ad.tag", 44, {-340, 530}, {150, 70}, INK);
    Fill(cr, "Emblem", {0, 170}, {360, 360}, {1, 1, 1, 0.22f}, "circle");
    Fill(cr, "EmblemCore", {0, 170}, {200, 200}, {1, 1, 1, 0.85f}, "circle");
    title_ = Keyed(cr, "Title", "sdk.ad.test_title", 100, {0, -100}, {840, 130}, {1, 1, 1, 1});
    format_ = Label(cr, "Format", "", 50, {0, -210}, {840, 80}, {1, 1, 1, 0.9f});
    network_ = Label(cr, "Network", "", 44, {0, -300}, {840, 70}, {1, 1, 1, 0.8f});
    Keyed(cr, "Note", "sdk.ad.test_note", 34, {0, -480}, {840, 60}, {1, 1, 1, 0.65f});

    countdown_ = Label(ad, "Countdown", "", 44, {40, -90}, {620, 90}, {1, 1, 1, 1}, {0, 1});
    countdown_->alignment = engine::TextAnchor::MiddleLeft;
    // With the pivot on the left edge, x = 40 is where the text begins, not the middle of its
    // 620-unit box.
    countdown_->GetComponent<engine::RectTransform>()->pivot = {0, 0.5f};
    engine::Button* close =
        Press(ad, "Close", "X", {-100, -100}, {120, 120}, {0.25f, 0.27f, 0.35f, 1}, {1, 1}, false);
    close->onClick.AddListener(close, [] {
        if (AdsMediationController* hub = AdsMediationController::Instance()) hub->CloseOverlay();
    });
    close_ = close->gameObject();

    engine::Image* track =
        Fill(ad, "Progress", {0, 230}, {900, 28}, {1, 1, 1, 0.18f}, "round_track", {0.5f, 0});
    progress_ = track->gameObject();
    engine::Image* fill = Fill(track->transform(), "Fill", {}, {900, 28}, TAG, "");
    // A filled image lets progress be drawn by changing one fraction, with the bar's size and
    // position left as they are.
    fill->type = engine::ImageType::Filled;
    fill->fillMethod = engine::FillMethod::Horizontal;
    fill->SetFillAmount(0);
    progressFill_ = fill;
    hint_ = Keyed(ad, "Hint", "sdk.ad.reward_hint", 38, {0, 150}, {900, 60}, {1, 1, 1, 0.8f}, {0.5f, 0});

    // The consent form.
    engine::Image* consentShade = Cover(rt, "Consent", {0.02f, 0.03f, 0.08f, 0.8f});
    consent_ = consentShade->gameObject();
    engine::Image* form = Fill(consentShade->transform(), "Form", {0, 0}, {920, 1000}, CARD, "round_panel");
    engine::Transform* f = form->transform();
    Keyed(f, "Title", "sdk.consent.title", 68, {0, 380}, {820, 100}, INK);
    Keyed(f, "Line1", "sdk.consent.line1", 38, {0, 240}, {840, 60}, INK);
    Keyed(f, "Line2", "sdk.consent.line2", 38, {0, 180}, {840, 60}, INK);
    Keyed(f, "Line3", "sdk.consent.line3", 38, {0, 120}, {840, 60}, INK);
    Keyed(f, "Line4", "sdk.consent.line4", 34, {0, 20}, {840, 60}, MUTED);
    consentNetwork_ = Label(f, "Network", "", 30, {0, -60}, {840, 50}, MUTED);
    engine::Button* agree =
        Press(f, "Agree", "sdk.consent.agree", {0, -300}, {560, 150}, {0.16f, 0.52f, 0.85f, 1});
    agree->onClick.AddListener(agree, [] {
        if (AdsMediationController* hub = AdsMediationController::Instance()) hub->AnswerConsent();
    });
    // Everything starts hidden; LateUpdate switches the root on when an overlay is active, and
    // ShowFullscreen then picks the ad or the form.
    ad_->SetActive(false);
    consent_->SetActive(false);
    root->SetActive(false);

    // Banners sit below the full-screen layer but above the screens.
    engine::GameObject* banners = NewCanvasRoot("AdBanner", SORTING_ORDER - 10);
    bannerRoot_ = banners;
    // The centre is placed half the height above the bottom, at 75 of 150 units, so the lower edge
    // lies on the canvas edge.
    engine::Image* banner = Fill(banners->transform(), "Banner", {0, BANNER_HEIGHT / 2},
                                 {1080, BANNER_HEIGHT}, {0.93f, 0.94f, 0.97f, 1}, "", {0.5f, 0});
    // Replaces the point anchor set by Fill with one that spans the parent's width. With the
    // anchors at 0 and 1, sizeDelta.x is added to that width, so it must be 0 and not 1080.
    banner->GetComponent<engine::RectTransform>()->anchorMin = {0, 0};
    banner->GetComponent<engine::RectTransform>()->anchorMax = {1, 0};
    banner->GetComponent<engine::RectTransform>()->sizeDelta = {0, BANNER_HEIGHT};
    Fill(banner->transform(), "Tag", {70, 0}, {96, 56}, TAG, "round_tag", {0, 0.5f});
    Keyed(banner->transform(), "TagText", "sdk.ad.tag", 34, {70, 0}, {96, 56}, INK, {0, 0.5f});
    bannerLabel_ =
        Label(banner->transform(), "Label", SdkText::Get("sdk.banner.label"), 40, {40, 0}, {800, 70}, INK);
    banner_ = banner->gameObject();
    engine::Image* mrec =
        Fill(banners->transform(), "Mrec", {0, 0}, {900, 750}, {0.93f, 0.94f, 0.97f, 1}, "round_panel");
    Fill(mrec->transform(), "Tag", {-360, 320}, {110, 60}, TAG, "round_tag");
    Keyed(mrec->transform(), "Label", "sdk.mrec.label", 46, {0, 0}, {820, 80}, INK);
    mrec_ = mrec->gameObject();
    banner_->SetActive(false);
    mrec_->SetActive(false);
}

void AdOverlayView::SetHeld(bool held) {
    // Called each frame but acts on changes only, so the hook is not called repeatedly. The flags
    // are set before the hook runs, so a hook that calls IsHolding sees the new value.
    if (held == held_) return;
    held_ = held;
    g_holding = held;
    if (g_holdHook) g_holdHook(held);
}

void AdOverlayView::ShowFullscreen(const AdOverlayState& s) {
    engine::GameObject* ad = ad_.Get();
    engine::GameObject* consent = consent_.Get();
    if (!ad || !consent) return;
    // The two conditions exclude each other, so the ad and the consent form are never on together.
    ad->SetActive(s.active && !s.consentForm);
    consent->SetActive(s.active && s.consentForm);
    if (!s.active) return;
    if (s.consentForm) {
        // A negative shownSecond_ means this showing has not been drawn yet. Setting it to 0 below
        // keeps the text from being formatted again on each frame, until the ad ends or the
        // language changes.
        if (engine::Text* t = consentNetwork_.Get(); t && shownSecond_ < 0)
            t->text = SdkText::Format("sdk.consent.by", {s.network});
        shownSecond_ = 0;
        return;
    }
    const float elapsed = s.totalSeconds - s.remainingSeconds;
    // Rounds up, so 4.2 seconds left reads 5 and 0 appears only once the time is used up; a
    // slightly negative remainder is clamped to 0.
    const int second = static_cast<int>(std::ceil(std::fmax(s.remainingSeconds, 0.0f)));
    // Texts change only when the second or the ad does: no allocation on the frames between.
    if (second != shownSecond_ || s.format != shownFormat_) {
        // The colour, format and network lines are set once per showing; a plain tick of the
        // second rewrites the countdown alone.
        if (s.format != shownFormat_ || shownSecond_ < 0) {
            if (engine::Image* c = creative_.Get()) c->color = NetworkColor(s.network);
            if (engine::Text* t = format_.Get()) t->text = SdkText::Get(FormatTitleKey(s.format));
            if (engine::Text* t = network_.Get())
                t->text = lastFullscreen_.unitId.empty()
                              ? SdkText::Format("sdk.ad.by", {s.network})
                              : SdkText::Format("sdk.ad.by_unit", {s.network, lastFullscreen_.unitId});
        }
        if (engine::Text* t = countdown_.Get())
            t->text = SdkText::Format(s.rewarded                      ? "sdk.ad.reward_in"
                                      : s.format == AdFormat::AppOpen ? "sdk.ad.continue_in"
                                                                      : "sdk.ad.ends_in",
                                      {std::to_string(second)});
        shownSecond_ = second;
        shownFormat_ = s.format;
    }
    // A negative limit keeps the button hidden and 0 shows it from the start. With 15 seconds in
    // total and a limit of 5, it appears when 10 seconds remain.
    if (engine::GameObject* close = close_.Get())
        close->SetActive(s.closableAfterSeconds >= 0 && elapsed >= s.closableAfterSeconds);
    if (engine::GameObject* p = progress_.Get()) p->SetActive(s.rewarded);
    if (engine::Text* h = hint_.Get()) h->gameObject()->SetActive(s.rewarded);
    // The test for a positive total guards the division. With 30 seconds in total and 12 remaining
    // the bar is at 18 / 30 = 0.6, and it is capped at 1.
    if (engine::Image* f = progressFill_.Get(); f && s.rewarded && s.totalSeconds > 0)
        f->SetFillAmount(std::fmin(1.0f, elapsed / s.totalSeconds));
}

void AdOverlayView::ShowBanners() {
    AdsMediationController* hub = AdsMediationController::Instance();
    engine::GameObject* banner = banner_.Get();
    engine::GameObject* mrec = mrec_.Get();
    if (!banner || !mrec) return;
    BaseAdsMediation* shown = hub ? hub->BannerMediation() : nullptr;
    // The hub's flag says a banner was asked for, the network's that one is really up; both are
    // needed. The null checks here are also what allows TrackInPlace to use `shown`.
    const bool bannerUp = hub && hub->IsBannerShowing() && shown && shown->Network() &&
                          shown->Network()->IsBannerShown(AdFormat::Banner);
    TrackInPlace(AdFormat::Banner, bannerUp, shown, lastBanner_);
    if (bannerUp != banner->activeSelf()) {
        banner->SetActive(bannerUp);
        if (bannerUp) {
            auto* rt = banner->GetComponent<engine::RectTransform>();
            // The three top positions go to the upper edge, and any other value, the centre ones
            // included, to the lower. The offset is half the height inwards: -75 at the top, 75 at
            // the bottom.
            const bool top = hub->LastBannerPosition() == BannerPosition::Top ||
                             hub->LastBannerPosition() == BannerPosition::TopLeft ||
                             hub->LastBannerPosition() == BannerPosition::TopRight;
            rt->anchorMin = {0, top ? 1.0f : 0.0f};
            rt->anchorMax = {1, top ? 1.0f : 0.0f};
            rt->anchoredPosition = {0, top ? -BANNER_HEIGHT / 2 : BANNER_HEIGHT / 2};
            ShowBannerLabel();
        }
    }
    // Must make the same choice as the hub's UpdateMrec, backup first and then primary, or this
    // would ask a network that was never told to show the rectangle.
    BaseAdsMediation* m = hub ? (hub->Backup() ? hub->Backup() : hub->Primary()) : nullptr;
    const bool mrecUp =
        hub && hub->IsMrecShowing() && m && m->Network() && m->Network()->IsBannerShown(AdFormat::Mrec);
    TrackInPlace(AdFormat::Mrec, mrecUp, m, lastMrec_);
    if (mrecUp != mrec->activeSelf()) mrec->SetActive(mrecUp);
}

void AdOverlayView::LateUpdate() {
    AdsMediationController* hub = AdsMediationController::Instance();
    const AdOverlayState s = hub ? hub->CurrentOverlay() : AdOverlayState{};
    engine::GameObject* root = root_.Get();
    if (root && root->activeSelf() != s.active) root->SetActive(s.active);
    // Forgets the last drawn second, so the next ad is drawn in full even if it has the same
    // format and starts at the same number.
    if (!s.active) shownSecond_ = -1;
    // Must come before ShowFullscreen, which reads the unit id stored here.
    TrackFullscreen(s);
    if (s.active) ShowFullscreen(s);
    ShowBanners();

    // The ad-break notice and the cross promotion are not part of the hub's overlay state, so they
    // are asked separately. The consent form is left out here but still counts below through
    // s.active.
    const bool full =
        (s.active && !s.consentForm) || HBTAdBreakPanel::IsShown() || CrossPromotionFullscreen::IsShown();
    SetHeld(full || s.active);
    // Taken from the next frame on; given back once the finger is up, so the game never sees a
    // press it did not see begin.
    if (full || s.active) {
        engine::Input::SetHeldByOverlay(true);
        // Remembers that this view took the pointer, so the branch below gives back only a hold
        // taken here, and keeps waiting while the finger that closed the ad is still down.
        releasing_ = true;
    } else if (releasing_ && !engine::Input::pointerHeldRaw()) {
        engine::Input::SetHeldByOverlay(false);
        releasing_ = false;
    }
}

}  // namespace sdk
