#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/ui/UiTypes.h"

namespace engine {
class Image;
class Text;
class RectTransform;
class Transform;
}  // namespace engine
namespace kit {
class ButtonMaster;
}

namespace game {

class BaseBox;
class CharacterAsset;
class GButton;
class ToggleUI;

// The one look of every screen template: type sizes, colours, spacing, rounded panels, buttons,
// labels and procedural icons. Positions and sizes are canvas units (reference 1080×1920, y up);
// `pos` is the element's centre offset from its anchor (by default the parent's centre).
//
//   auto* box = UiKit::NewScreen<PopupSetting>(parent, "PopupSetting", true);
//   UiKit::Dim(box->transform());
//   auto* panel = UiKit::Panel(box->transform(), "Panel", {0, 0}, {860, 900});
//   UiKit::Caption(panel, "Title", "settings.title", UiKit::TextSize::Title, {0, 360}, {760, 100});
//   UiKit::Button(panel, "Close", "common.ok", UiKit::ButtonStyle::Primary, {0, -340});
//
// Words on screen come from the string table (game/common/Strings.h): Caption and Button take a
// key; Label takes text that reads the same in every language (numbers, signs).
//   UiKit::FinishScreen(box);
class UiKit {
  public:
    // Palette: deep-night blues with a warm accent, so screens read over any level backdrop.
    static constexpr engine::Color Dimmer{0.02f, 0.03f, 0.08f, 0.72f};
    static constexpr engine::Color PanelFill{0.13f, 0.16f, 0.27f, 1};
    static constexpr engine::Color PanelInset{0.20f, 0.24f, 0.38f, 1};
    static constexpr engine::Color TextMain{1, 1, 1, 1};
    static constexpr engine::Color TextMuted{0.70f, 0.75f, 0.88f, 1};
    static constexpr engine::Color Accent{1.0f, 0.78f, 0.18f, 1};      // coins, stars, highlights
    static constexpr engine::Color Primary{0.16f, 0.72f, 0.42f, 1};    // go / confirm
    static constexpr engine::Color Secondary{0.30f, 0.42f, 0.80f, 1};  // neutral actions
    static constexpr engine::Color Danger{0.88f, 0.27f, 0.30f, 1};     // close / lose
    static constexpr engine::Color Video{0.66f, 0.32f, 0.90f, 1};      // rewarded video
    static constexpr engine::Color Track{0.06f, 0.08f, 0.15f, 1};      // switch tracks, bars
    static constexpr engine::Color Disabled{0.35f, 0.38f, 0.46f, 1};

    static constexpr float Spacing = 24;
    static constexpr float Margin = 48;
    static constexpr engine::Vec2 ButtonSize{420, 140};
    static constexpr engine::Vec2 SmallButtonSize{120, 120};

    enum class TextSize : int { Title = 80, Heading = 60, Body = 46, Small = 36, Tiny = 30 };
    enum class ButtonStyle { Primary, Secondary, Danger, Video, Ghost };
    enum class IconKind {
        Coin,
        Star,
        Close,
        Gear,
        Sound,
        Music,
        Vibration,
        Lock,
        Video,
        NoSignal,
        Check,
        Play,
        Home
    };

    // A screen root: inactive, full screen, with a canvas, the fade and the screen class T.
    template <typename T>
    static T* NewScreen(engine::Transform* parent, const char* name, bool isPopup) {
        engine::GameObject* go = BeginScreen(parent, name);
        T* box = go->AddComponent<T>();
        box->isPopup = isPopup;
        box->popupName = name;
        return box;
    }
    // Gathers the fade's images and labels; call once the template is complete.
    static void FinishScreen(BaseBox* box);

    // Plain placed element with a RectTransform.
    static engine::RectTransform* Element(engine::Transform* parent, const std::string& name,
                                          engine::Vec2 pos, engine::Vec2 size,
                                          engine::Vec2 anchor = {0.5f, 0.5f});
    static engine::RectTransform* Stretch(engine::Transform* parent, const std::string& name);
    // Full-screen shade that also swallows taps meant for the screens below.
    static engine::Image* Dim(engine::Transform* parent, const std::string& name = "Dim");
    static engine::Image* Panel(engine::Transform* parent, const std::string& name, engine::Vec2 pos,
                                engine::Vec2 size, engine::Color fill = PanelFill);
    static engine::Image* Box(engine::Transform* parent, const std::string& name, engine::Vec2 pos,
                              engine::Vec2 size, engine::Color fill, const char* sprite = "");
    static engine::Text* Label(engine::Transform* parent, const std::string& name, const std::string& text,
                               TextSize size, engine::Vec2 pos, engine::Vec2 box,
                               engine::Color color = TextMain,
                               engine::TextAnchor align = engine::TextAnchor::MiddleCenter);
    // A label showing the string-table entry `key`, kept on it across language switches.
    static engine::Text* Caption(engine::Transform* parent, const std::string& name, const std::string& key,
                                 TextSize size, engine::Vec2 pos, engine::Vec2 box,
                                 engine::Color color = TextMain,
                                 engine::TextAnchor align = engine::TextAnchor::MiddleCenter);
    // A rounded button named `name` (the tap path) with a GButton reporting `name`; the label child
    // is "Label" showing the string-table entry `labelKey`, skipped when the key is empty.
    static kit::ButtonMaster* Button(engine::Transform* parent, const std::string& name,
                                     const std::string& labelKey, ButtonStyle style, engine::Vec2 pos = {},
                                     engine::Vec2 size = ButtonSize);
    static engine::Color StyleColor(ButtonStyle style);
    // An icon drawn from primitives, centred on `pos`, fitting a `size` square.
    static engine::RectTransform* Icon(engine::Transform* parent, const std::string& name, IconKind kind,
                                       engine::Vec2 pos, float size, engine::Color tint = TextMain);

    // A skin's shop icon drawn from its look: a head in the body colour, the pattern in the accent
    // colour, eyes, and a mark for the first accessory. Its name is the asset's icon name.
    static engine::RectTransform* SkinIcon(engine::Transform* parent, const CharacterAsset& asset,
                                           engine::Vec2 pos, float size);

    // An on/off switch: a rounded track with a button, and a knob that slides between its ends.
    static ToggleUI* Switch(engine::Transform* parent, const std::string& name, engine::Vec2 pos);

  private:
    static engine::GameObject* BeginScreen(engine::Transform* parent, const char* name);
};

}  // namespace game
