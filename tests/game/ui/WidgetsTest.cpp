/*
 * Drives the UI widgets with pointer input and timed frames, then checks what they show, which
 * sounds were recorded and what they report. The fixture makes a new canvas for each test as the
 * parent for widgets, and a recorder collects the names of the sounds played. Animated widgets are
 * sampled part-way and again after they should have settled, so the order of input, frames and
 * checks matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestWorld.h"
#include "engine/audio/AudioManager.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/GameData.h"
#include "game/common/GamePlayData.h"
#include "game/prefabs/ui/UiKit.h"
#include "game/ui/UiSound.h"
#include "game/ui/widgets/GButton.h"
#include "game/ui/widgets/GridLayoutAuto.h"
#include "game/ui/widgets/HorizontalUI.h"
#include "game/ui/widgets/ToggleUI.h"
#include "game/ui/widgets/TutorialClip.h"
#include "game/ui/widgets/UpdateResource.h"
#include "kit/ui/ButtonMaster.h"
#include "support/SoundRecorder.h"

namespace {

using game::UiKit;

class Widgets : public uitest_game::UiGameFixture {
  protected:
    void SetUp() override {
        UiGameFixture::SetUp();
        canvas = engine::GameObject::Create("Canvas")->AddComponent<engine::Canvas>()->transform();
    }
    testing_support::SoundRecorder recorder;
    // Refers to the recorder's own list, so new sounds appear here without fetching it again. The
    // recorder is declared first because members are initialised in declaration order.
    std::vector<std::string>& sounds = recorder.played;
    engine::Transform* canvas = nullptr;
};

TEST_F(Widgets, ButtonShrinksOnPressGrowsOnReleaseWithSoundAndClickReport) {
    kit::ButtonMaster* b = UiKit::Button(canvas, "Play", "Play", UiKit::ButtonStyle::Primary, {0, 0});
    auto* g = b->GetComponent<game::GButton>();
    // This flag picks the press sound: "click_open" while it is true, "click_button" once it is
    // false further down.
    g->isShowCanvas = true;
    Frames(1);
    Down(b->gameObject());
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0], "click_open");
    // After a few frames the scale lies strictly between 1 and 0.8, which shows that the shrink is
    // animated and not set at once.
    Frames(3);
    const float mid = b->transform()->localScale().x;
    EXPECT_LT(mid, 1.0f);
    EXPECT_GT(mid, 0.8f);
    Seconds(0.3);
    EXPECT_FLOAT_EQ(b->transform()->localScale().x, 0.8f);
    EXPECT_EQ(CountEvents("button_click"), 0) << "reported on release";

    // Released away from the button: still reported, still grows back.
    input->PointerUp({5, 5});
    Frames(1);
    EXPECT_EQ(CountEvents("button_click"), 1);
    EXPECT_EQ(testing_support::ParamString(*LastEvent("button_click"), "name"), "Play");
    Seconds(0.3);
    EXPECT_FLOAT_EQ(b->transform()->localScale().x, 1.0f);

    g->isShowCanvas = false;
    Down(b->gameObject());
    // Two frames leave the shrink unfinished when the release comes. Up also runs one frame, in
    // which growing back may already begin, hence the tolerance of 0.02 around 0.8.
    Frames(2);
    Up(b->gameObject());  // mid-press: jumps to the pressed scale, then grows back
    EXPECT_NEAR(b->transform()->localScale().x, 0.8f, 0.02f);
    EXPECT_EQ(sounds.back(), "click_button");

    game::GameData::SetSoundOn(false);  // the settings switch: silent from the next press on
    const size_t before = sounds.size();
    Down(b->gameObject());
    Up(b->gameObject());
    EXPECT_EQ(sounds.size(), before);
}

TEST_F(Widgets, ScreenSoundsReachTheAudioControllerUnlessAPlayerIsInstalled) {
    EXPECT_TRUE(game::UiSound::IsReady());
    game::UiSound::Play("win");
    EXPECT_EQ(sounds, std::vector<std::string>{"win"});
    // This player swallows the sound, so the second "win" never reaches the recorder and the count
    // stays at one.
    game::UiSound::Install([](const char*) {}, nullptr);
    game::UiSound::Play("win");
    // Removes the player again so that it does not outlast this test.
    game::UiSound::Install(nullptr, nullptr);
    EXPECT_EQ(sounds.size(), 1u);
}

TEST_F(Widgets, SwitchSetsAtOnceOrSlidesAndBlocksASecondClick) {
    game::ToggleUI* t = UiKit::Switch(canvas, "Sound", {0, 0});
    auto* knob = t->imageSwitch.Get()->GetComponent<engine::RectTransform>();
    std::vector<bool> raised;
    t->OnSwitch.AddListener(t, [&](bool on) { raised.push_back(on); });
    Frames(1);

    // The knob and sprite are checked with no frame in between, so SetUI has to place them
    // directly instead of starting a slide.
    t->SetUI(false);
    EXPECT_FALSE(t->isOn);
    EXPECT_EQ(knob->anchoredPosition.x, t->minPositionXSwitch);
    EXPECT_EQ(t->imageSwitch.Get()->sprite, t->spriteOff);
    EXPECT_TRUE(raised.empty()) << "SetUI raises nothing";

    TapAt(t->gameObject());
    ASSERT_EQ(raised, std::vector<bool>{true}) << "raised as the slide starts";
    // The tap has run only two frames, so the knob is still on its way although the new value has
    // already been raised.
    EXPECT_LT(knob->anchoredPosition.x, t->maxPositionXSwitch);
    TapAt(t->gameObject());  // within 0.2 s: the button is not interactable
    EXPECT_EQ(raised.size(), 1u);
    // Outlasts the 0.2 s block, so the slide is finished and the next tap counts again.
    Seconds(0.3);
    EXPECT_EQ(knob->anchoredPosition.x, t->maxPositionXSwitch);
    TapAt(t->gameObject());
    EXPECT_EQ(raised, (std::vector<bool>{true, false}));

    // SetUI cutting a slide short gives the button back.
    t->SetUI(true);
    // No time passes between SetUI and this tap, so a third raised value means the button was
    // freed by SetUI itself and not by the slide running out.
    TapAt(t->gameObject());
    EXPECT_EQ(raised.size(), 3u);
}

TEST_F(Widgets, CoinCounterFollowsTheStoredTotal) {
    // 9999 is the last value written in full. From 10000 on, whole thousands are shown and the
    // rest is cut, not rounded: 12999 gives "12K". Negative values keep their sign.
    struct Case {
        int value;
        const char* shown;
    } cases[] = {{0, "0"}, {9999, "9999"}, {10000, "10K"}, {12999, "12K"}, {-40, "-40"}};
    auto* label = UiKit::Label(canvas, "Coins", "", UiKit::TextSize::Body, {}, {300, 80});
    // The counter is added and the total stored while the object is inactive, so the "120" seen
    // after activation comes from enabling and not from a change notice.
    label->gameObject()->SetActive(false);
    auto* counter = label->gameObject()->AddComponent<game::UpdateResource>();
    game::GameData::SetMoney(120);
    label->gameObject()->SetActive(true);
    EXPECT_EQ(label->text, "120") << "refreshed on enable";
    for (const Case& c : cases) {
        game::GameData::SetMoney(c.value);
        EXPECT_EQ(label->text, c.shown) << c.value;
    }
    label->gameObject()->SetActive(false);
    game::GameData::SetMoney(77);
    // The text still shows the last value of the table, although 77 has been stored since.
    EXPECT_EQ(label->text, "-40") << "no longer listening while hidden";
    EXPECT_EQ(counter->resourceLimit, 9999);
}

// Handed to the row as a function pointer; the row calls it with a parent whenever it needs
// another marker.
engine::Image* Marker(engine::Transform* parent) {
    return UiKit::Box(parent, "Marker", {}, {40, 40}, UiKit::TextMain, "circle");
}

TEST_F(Widgets, EnemyMarkersDarkenLeftToRightAndIgnoreExtraDeaths) {
    auto* row =
        UiKit::Element(canvas, "Markers", {}, {600, 60})->gameObject()->AddComponent<game::HorizontalUI>();
    row->markerTemplate = &Marker;
    game::GamePlayData data;
    data.totalEnemies = 5;
    data.countEnemyDied = 2;
    row->SetUp(data);
    ASSERT_EQ(row->listElement.size(), 5u);
    // Writes one letter per marker in list order: '-' for hidden, 'D' for the dark sprite, 'L' for
    // any other. Hidden is tested first, so a spare marker's old sprite does not matter.
    auto sprites = [&] {
        std::string s;
        for (auto& m : row->listElement)
            s += !m.Get()->gameObject()->activeSelf() ? '-' : m.Get()->sprite == row->darkSprite ? 'D' : 'L';
        return s;
    };
    EXPECT_EQ(sprites(), "DDLLL");
    row->ReduceElement();
    EXPECT_EQ(sprites(), "DDDLL");
    // From "DDDLL" the first two calls darken the last two markers; the third finds none left and
    // must change nothing.
    row->ReduceElement();
    row->ReduceElement();
    row->ReduceElement();  // one more death than enemies
    EXPECT_EQ(sprites(), "DDDDD");

    data.totalEnemies = 3;
    data.countEnemyDied = 0;
    // The second set-up reuses the five markers: the first three turn light again although they
    // were dark, and the other two are switched off.
    row->SetUp(data);
    EXPECT_EQ(sprites(), "LLL--") << "spare markers are hidden, none are made";
}

TEST_F(Widgets, GridSpreadsCellsOverTheReferenceWidth) {
    int s = 0, left = 0;
    // Three cells of 300 leave 100 of the 1000 units. Two gaps of 16 and a margin of 32 on both
    // sides would take 96 of them, so whole-number results leave 4 units over.
    game::GridLayoutAuto::Compute(1000, 300, s, left);
    EXPECT_EQ(s, 16);
    EXPECT_EQ(left, 32);

    auto* ref = UiKit::Element(canvas, "Area", {}, {1000, 800});
    auto* go = UiKit::Element(ref->transform(), "Grid", {}, {1000, 800})->gameObject();
    auto* grid = go->AddComponent<engine::GridLayoutGroup>();
    auto* autoGrid = go->AddComponent<game::GridLayoutAuto>();
    autoGrid->cellSize = {300, 300};
    autoGrid->grid = grid;
    autoGrid->referent = ref;
    // The component passes its result to the grid during this frame. The expected numbers match
    // the direct call above because the reference width and cell size are the same.
    Frames(1);
    EXPECT_EQ(grid->spacing.x, 16);
    EXPECT_EQ(grid->spacing.y, 16);
    EXPECT_EQ(grid->padding.left, 32);
}

}  // namespace

// The tutorial's moving picture: the aim's dotted line grows with the drag; in the fly and strike clips
// the hero ends where its line led (the wall, the enemy) and a struck enemy fades away.
TEST_F(Widgets, TheTutorialClipShowsEachMoveItNames) {
    auto* clip = engine::GameObject::Create("Clip", canvas)->AddComponent<game::TutorialClip>();
    auto part = [&](const char* name) {
        return UiKit::Box(clip->transform(), name, {0, 0}, {10, 10}, {1, 1, 1, 1}, "dot");
    };
    // The clip only moves and tints parts it is given, so they are all wired before the first
    // Pose.
    for (int i = 0; i < game::TutorialClip::DOTS; ++i) clip->dots[i] = part("Dot");
    clip->hero = part("Hero");
    clip->finger = part("Finger");
    clip->wall = part("Wall");
    clip->target = part("Enemy");
    auto at = [](engine::Image* i) { return i->GetComponent<engine::RectTransform>()->anchoredPosition; };
    // A dot counts as shown by its alpha, not by its active state.
    auto shownDots = [&] {
        int n = 0;
        for (auto& d : clip->dots) n += d->color.a > 0 ? 1 : 0;
        return n;
    };

    clip->clip = "tutorial_aim";
    // Pose takes a time within the clip, so any moment can be checked without running frames.
    clip->Pose(0.45f);
    const int early = shownDots();
    clip->Pose(1.5f);
    EXPECT_LT(early, shownDots());
    EXPECT_EQ(shownDots(), game::TutorialClip::DOTS);
    EXPECT_GT(clip->finger->color.a, 0.5f);

    clip->clip = "tutorial_fly";
    clip->Pose(0.1f);
    const engine::Vec2 start = at(clip->hero.Get());
    clip->Pose(2.0f);
    const engine::Vec2 end = at(clip->hero.Get());
    EXPECT_GT(end.x - start.x, 400) << "flew across to the wall";
    EXPECT_GT(clip->wall->color.a, 0.5f);
    EXPECT_EQ(shownDots(), 0) << "the line is used up by the flight";

    clip->clip = "tutorial_strike";
    // The same clip object is reused, so the early pose confirms that the enemy is visible before
    // the later one checks that it has faded.
    clip->Pose(0.1f);
    EXPECT_GT(clip->target->color.a, 0.9f);
    clip->Pose(2.2f);
    EXPECT_LT(clip->target->color.a, 0.05f) << "the struck enemy is gone";
}
