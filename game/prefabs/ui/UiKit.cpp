/*
 * Implements the shared building blocks from which the screen templates are put together. Most
 * calls narrow down to Element, which creates a placed object: Box adds an image to it, Label adds
 * text, and Panel, Caption, Button and Switch build on those two. Icons are composed of tinted
 * boxes whose offsets are fractions of the icon size, so they scale to any size without artwork of
 * their own. The calls create objects under the given parent and keep no state between them, but a
 * screen has to be opened by NewScreen and closed by FinishScreen.
 */
#include "game/prefabs/ui/UiKit.h"

#include <algorithm>
#include "game/common/Strings.h"
#include "game/ui/widgets/LocalizedText.h"

#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/common/CharacterAsset.h"
#include "game/ui/BaseBox.h"
#include "game/ui/widgets/GButton.h"
#include "game/ui/widgets/ToggleUI.h"
#include "kit/ui/ButtonMaster.h"
#include "kit/ui/UIAnimation.h"

namespace game {

using engine::Color;
using engine::Image;
using engine::RectTransform;
using engine::Transform;
using engine::Vec2;

// The part of NewScreen that does not depend on the screen type, kept here so that the header
// needs neither Canvas nor UIAnimation.
engine::GameObject* UiKit::BeginScreen(Transform* parent, const char* name) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    // Inactive before anything is attached: a template costs no enable (and no drawing order).
    go->SetActive(false);
    go->AddComponent<engine::Canvas>();
    go->AddComponent<kit::UIAnimation>();
    return go;
}

void UiKit::FinishScreen(BaseBox* box) {
    // A box without a UIAnimation is skipped, but the box itself must not be null.
    if (auto* anim = box->GetComponent<kit::UIAnimation>()) anim->Setup();
}

RectTransform* UiKit::Element(Transform* parent, const std::string& name, Vec2 pos, Vec2 size, Vec2 anchor) {
    auto* go = engine::GameObject::Create(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    // Both anchors sit on one point, so sizeDelta is the element's real size and does not grow
    // with the parent. Callers may move the anchor afterwards, and pos then counts from the new
    // point.
    rt->anchorMin = rt->anchorMax = anchor;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return rt;
}

// Follows the parent's size, so it takes no position or size of its own.
RectTransform* UiKit::Stretch(Transform* parent, const std::string& name) {
    auto* go = engine::GameObject::Create(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->Stretch();
    return rt;
}

Image* UiKit::Dim(Transform* parent, const std::string& name) {
    auto* img = Stretch(parent, name)->gameObject()->AddComponent<Image>();
    img->color = Dimmer;
    return img;
}

// Leaves raycastTarget untouched; callers that want pure decoration have to turn it off
// themselves.
Image* UiKit::Box(Transform* parent, const std::string& name, Vec2 pos, Vec2 size, Color fill,
                  const char* sprite) {
    auto* img = Element(parent, name, pos, size)->gameObject()->AddComponent<Image>();
    img->color = fill;
    img->sprite = sprite;
    return img;
}

Image* UiKit::Panel(Transform* parent, const std::string& name, Vec2 pos, Vec2 size, Color fill) {
    return Box(parent, name, pos, size, fill, "round_panel");
}

engine::Text* UiKit::Label(Transform* parent, const std::string& name, const std::string& text, TextSize size,
                           Vec2 pos, Vec2 box, Color color, engine::TextAnchor align) {
    auto* t = Element(parent, name, pos, box)->gameObject()->AddComponent<engine::Text>();
    t->text = text;
    // The TextSize values are the font sizes themselves, so Body gives 46.
    t->fontSize = static_cast<int>(size);
    t->color = color;
    t->alignment = align;
    return t;
}

engine::Text* UiKit::Caption(Transform* parent, const std::string& name, const std::string& key,
                             TextSize size, Vec2 pos, Vec2 box, Color color, engine::TextAnchor align) {
    // The text is looked up now so that the label is right from the start, and Bind then ties the
    // key to it for later language switches.
    engine::Text* t = Label(parent, name, Strings::Get(key), size, pos, box, color, align);
    LocalizedText::Bind(t, key);
    return t;
}

Color UiKit::StyleColor(ButtonStyle style) {
    // There is no default case, so a compiler can warn when a new style is left out. The return
    // after the switch covers values outside the enum.
    switch (style) {
        case ButtonStyle::Primary:
            return Primary;
        case ButtonStyle::Secondary:
            return Secondary;
        case ButtonStyle::Danger:
            return Danger;
        case ButtonStyle::Video:
            return Video;
        case ButtonStyle::Ghost:
            return PanelInset;
    }
    return Secondary;
}

// Sets up the look and the name to report, but no action: the caller adds its own onClick listener
// to the returned button.
kit::ButtonMaster* UiKit::Button(Transform* parent, const std::string& name, const std::string& labelKey,
                                 ButtonStyle style, Vec2 pos, Vec2 size) {
    Image* bg = Box(parent, name, pos, size, StyleColor(style), "round_button");
    engine::GameObject* go = bg->gameObject();
    auto* button = go->AddComponent<kit::ButtonMaster>();
    auto* g = go->AddComponent<GButton>();
    g->btnName = name;
    if (!labelKey.empty()) {
        // The height picks the text size: the default 140 and the small 120 both give Body, while
        // the 110-unit language button gives Small.
        TextSize ts = size.y >= 120 ? TextSize::Body : TextSize::Small;
        // The label covers the whole button, so it has to let taps through to the image beneath.
        Caption(go->transform(), "Label", labelKey, ts, {0, 0}, size)->raycastTarget = false;
    }
    return button;
}

ToggleUI* UiKit::Switch(Transform* parent, const std::string& name, Vec2 pos) {
    constexpr Vec2 track{200, 96};
    Image* bg = Box(parent, name, pos, track, Track, "round_switch");
    engine::GameObject* go = bg->gameObject();
    go->AddComponent<kit::ButtonMaster>();
    go->AddComponent<GButton>()->btnName = name;
    // The knob starts in the on position with the on look. At x 50 and 80 wide it ends at 90,
    // which leaves 10 units to the end of the 200-unit track.
    Image* knob = Box(go->transform(), "Knob", {50, 0}, {80, 80}, Primary, "circle_knob_on");
    knob->raycastTarget = false;
    auto* toggle = go->AddComponent<ToggleUI>();
    toggle->imageSwitch = knob;
    // These limits mirror the knob's starting x; a change to the track or knob width has to be
    // carried over to all three numbers.
    toggle->minPositionXSwitch = -50;
    toggle->maxPositionXSwitch = 50;
    return toggle;
}

namespace {

// One piece of an icon. It ignores taps, so an icon placed on a button does not block it; rotation
// is in degrees about z.
Image* Part(Transform* icon, const char* name, Vec2 pos, Vec2 size, Color c, const char* sprite = "",
            float rotation = 0) {
    Image* img = UiKit::Box(icon, name, pos, size, c, sprite);
    img->raycastTarget = false;
    if (rotation != 0) img->transform()->SetLocalEulerAngles({0, 0, rotation});
    return img;
}

}  // namespace

// Pieces are added back to front, so their order matters: later ones cover earlier ones. Holes are
// not cut out but painted in PanelFill, and some kinds use fixed colours next to the tint or, like
// the coin, ignore the tint.
RectTransform* UiKit::Icon(Transform* parent, const std::string& name, IconKind kind, Vec2 pos, float s,
                           Color tint) {
    RectTransform* root = Element(parent, name, pos, {s, s});
    Transform* t = root->transform();
    // The tint at 70 percent brightness with its alpha kept, so white becomes a 0.7 grey.
    const Color shade{tint.r * 0.7f, tint.g * 0.7f, tint.b * 0.7f, tint.a};
    switch (kind) {
        case IconKind::Coin:
            Part(t, "Rim", {}, {s, s}, {0.85f, 0.55f, 0.08f, 1}, "circle");
            Part(t, "Face", {}, {s * 0.78f, s * 0.78f}, Accent, "circle");
            Part(t, "Mark", {}, {s * 0.16f, s * 0.46f}, {0.85f, 0.55f, 0.08f, 1}, "round");
            break;
        case IconKind::Star:
            // Two turned squares read as an eight-point star at icon sizes.
            Part(t, "A", {}, {s * 0.66f, s * 0.66f}, tint, "", 0);
            // A square of 0.66s turned by 45 degrees reaches about 0.47s from the centre, so the
            // star stays inside its s by s box.
            Part(t, "B", {}, {s * 0.66f, s * 0.66f}, tint, "", 45);
            Part(t, "Core", {}, {s * 0.42f, s * 0.42f}, shade, "circle");
            break;
        case IconKind::Close:
            Part(t, "A", {}, {s * 0.9f, s * 0.18f}, tint, "round", 45);
            Part(t, "B", {}, {s * 0.9f, s * 0.18f}, tint, "round", -45);
            break;
        case IconKind::Gear:
            // Four bars through the centre at 0, 45, 90 and 135 degrees give eight teeth, because
            // both ends of a bar stick out past the body.
            for (int i = 0; i < 4; ++i) Part(t, "Tooth", {}, {s * 0.95f, s * 0.2f}, tint, "", i * 45.0f);
            Part(t, "Body", {}, {s * 0.72f, s * 0.72f}, tint, "circle");
            Part(t, "Hole", {}, {s * 0.3f, s * 0.3f}, PanelFill, "circle");
            break;
        case IconKind::Sound:
            Part(t, "Box", {-s * 0.28f, 0}, {s * 0.22f, s * 0.36f}, tint);
            Part(t, "Cone", {-s * 0.08f, 0}, {s * 0.42f, s * 0.42f}, tint, "", 45);
            Part(t, "Wave1", {s * 0.26f, 0}, {s * 0.08f, s * 0.4f}, tint, "round");
            Part(t, "Wave2", {s * 0.42f, 0}, {s * 0.08f, s * 0.7f}, tint, "round");
            break;
        case IconKind::Music:
            Part(t, "Head", {-s * 0.14f, -s * 0.26f}, {s * 0.36f, s * 0.3f}, tint, "circle");
            Part(t, "Stem", {s * 0.02f, s * 0.08f}, {s * 0.08f, s * 0.7f}, tint);
            Part(t, "Flag", {s * 0.18f, s * 0.36f}, {s * 0.36f, s * 0.12f}, tint, "", -25);
            break;
        case IconKind::Vibration:
            Part(t, "Phone", {}, {s * 0.44f, s * 0.8f}, tint, "round");
            Part(t, "Screen", {}, {s * 0.32f, s * 0.56f}, PanelFill, "round");
            Part(t, "L", {-s * 0.38f, 0}, {s * 0.07f, s * 0.42f}, tint, "round");
            Part(t, "R", {s * 0.38f, 0}, {s * 0.07f, s * 0.42f}, tint, "round");
            break;
        case IconKind::Lock:
            // The posts reach down to 0.02s while the body's top is at 0.11s, so they overlap and
            // no gap opens between them.
            Part(t, "ShackleL", {-s * 0.2f, s * 0.2f}, {s * 0.1f, s * 0.36f}, tint);
            Part(t, "ShackleR", {s * 0.2f, s * 0.2f}, {s * 0.1f, s * 0.36f}, tint);
            Part(t, "ShackleTop", {0, s * 0.36f}, {s * 0.5f, s * 0.1f}, tint, "round");
            Part(t, "Body", {0, -s * 0.16f}, {s * 0.72f, s * 0.54f}, tint, "round");
            Part(t, "Key", {0, -s * 0.16f}, {s * 0.12f, s * 0.22f}, PanelFill, "round");
            break;
        case IconKind::Video:
            Part(t, "Body", {-s * 0.08f, 0}, {s * 0.66f, s * 0.5f}, tint, "round");
            Part(t, "Lens", {s * 0.36f, 0}, {s * 0.24f, s * 0.24f}, tint, "", 45);
            Part(t, "Dot", {-s * 0.08f, 0}, {s * 0.18f, s * 0.18f}, Danger, "circle");
            break;
        case IconKind::NoSignal:
            for (int i = 0; i < 4; ++i) {
                // Heights grow from 0.2s to 0.8s, and adding half the height to -0.4s keeps the
                // feet on one line. For s = 180 the bars are 36, 72, 108 and 144 tall with centres
                // at -54, -36, -18 and 0.
                float h = s * (0.2f + 0.2f * static_cast<float>(i));
                Part(t, "Bar", {s * (-0.33f + 0.22f * static_cast<float>(i)), -s * 0.4f + h * 0.5f},
                     {s * 0.14f, h}, shade, "round");
            }
            Part(t, "Slash", {}, {s * 1.0f, s * 0.1f}, Danger, "round", 45);
            break;
        case IconKind::Check:
            // The two arms lean opposite ways, and their lower ends overlap near (-0.1s, -0.2s) to
            // form the corner of the tick.
            Part(t, "Short", {-s * 0.2f, -s * 0.06f}, {s * 0.4f, s * 0.16f}, tint, "round", -45);
            Part(t, "Long", {s * 0.12f, s * 0.04f}, {s * 0.72f, s * 0.16f}, tint, "round", 50);
            break;
        case IconKind::Play:
            // A play mark from a turned square half hidden under a mask-coloured block.
            Part(t, "Tip", {-s * 0.1f, 0}, {s * 0.6f, s * 0.6f}, tint, "", 45);
            // Painted in the Primary button colour, so the mark reads as a triangle on that
            // background; on another colour the block itself would show.
            Part(t, "Cut", {-s * 0.42f, 0}, {s * 0.44f, s * 0.9f}, StyleColor(ButtonStyle::Primary));
            break;
        case IconKind::Home:
            // A turned square whose lower part is covered by the walls from 0.05s down, which
            // leaves the gable and the eaves visible.
            Part(t, "Roof", {0, s * 0.12f}, {s * 0.56f, s * 0.56f}, tint, "", 45);
            Part(t, "Walls", {0, -s * 0.18f}, {s * 0.6f, s * 0.46f}, tint);
            Part(t, "Door", {0, -s * 0.28f}, {s * 0.16f, s * 0.26f}, PanelFill);
            break;
    }
    return root;
}

RectTransform* UiKit::SkinIcon(Transform* parent, const CharacterAsset& asset, Vec2 pos, float s) {
    // The object is named after the asset's icon, with a fixed name when that is empty.
    RectTransform* root = Element(parent, asset.icon.empty() ? "SkinIcon" : asset.icon, pos, {s, s});
    Transform* t = root->transform();
    const CharacterAsset::Look& look = asset.look;
    Part(t, "Head", {}, {s * 0.9f, s * 0.9f}, look.body, "circle");
    const auto wears = [&look](const char* a) {
        return std::find(look.accessories.begin(), look.accessories.end(), a) != look.accessories.end();
    };
    if (wears("face"))
        Part(t, "Face", {0, -s * 0.04f}, {s * 0.6f, s * 0.58f}, {0.914f, 0.706f, 0.541f, 1}, "circle");
    // Some patterns share a mark, and a pattern not listed here adds nothing, so a new one still
    // gives a plain head with eyes.
    if (look.pattern == "stripes" || look.pattern == "zip") {
        Part(t, "Band", {0, -s * 0.36f}, {s * 0.56f, s * 0.1f}, look.accent, "round");
    } else if (look.pattern == "patches") {
        Part(t, "PatchL", {-s * 0.18f, s * 0.04f}, {s * 0.24f, s * 0.22f}, look.accent, "circle");
        Part(t, "PatchR", {s * 0.18f, s * 0.04f}, {s * 0.24f, s * 0.22f}, look.accent, "circle");
    } else if (look.pattern == "diamonds" || look.pattern == "facets") {
        Part(t, "Diamond", {0, s * 0.28f}, {s * 0.2f, s * 0.2f}, look.accent, "", 45);
    }
    // Small eyes: the crew wears no big round lenses.
    Part(t, "EyeL", {-s * 0.14f, s * 0.04f}, {s * 0.09f, s * 0.11f}, look.eyes, "circle");
    // The eyes come after the pattern because the patches cover the same area and would hide them.
    Part(t, "EyeR", {s * 0.14f, s * 0.04f}, {s * 0.09f, s * 0.11f}, look.eyes, "circle");
    // The mark depends only on the list not being empty, so a skin whose one accessory is "face"
    // gets both the face and the mark.
    if (!look.accessories.empty()) {
        // One small mark on the crown hints at what the skin wears.
        Part(t, "Accessory", {0, s * 0.4f}, {s * 0.4f, s * 0.12f}, look.accent, "round");
    }
    return root;
}

}  // namespace game
