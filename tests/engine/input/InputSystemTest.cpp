/*
 * Checks how queued pointer events become the button, position and touch values that game code
 * reads. Events handed to InputSystem wait in its queue until a frame runs, and that frame
 * publishes them through the static Input functions. The tests therefore queue events, run frames
 * and only then read. A press and its release are never merged into one frame, so short taps are
 * still seen.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "support/TestRuntime.h"

using namespace engine;

namespace {

// Sets the screen size, which scripted positions are scaled by, and registers the input system.
// The destructor takes the system out again, because input is destroyed before the runtime that
// refers to it.
struct PointerWorld {
    testing_support::TestRuntime t;
    InputSystem input;
    explicit PointerWorld(int w = 1000, int h = 2000) {
        Screen::SetSize(w, h);
        t.runtime.AddSystem(&input);
    }
    ~PointerWorld() { t.runtime.RemoveSystem(&input); }
};

// Packs down, held and up of button 0 into three characters: DH- is the frame of a press, -H- a
// later held frame, --U the release.
std::string Buttons() {
    std::string s;
    s += Input::GetMouseButtonDown(0) ? 'D' : '-';
    s += Input::GetMouseButton(0) ? 'H' : '-';
    s += Input::GetMouseButtonUp(0) ? 'U' : '-';
    return s;
}

// Reads the pointer early and late in the frame, and moves it in between like a window event would.
struct Reader : Component {
    std::string early, late;
    Vec3 earlyPos, latePos;
    // When set, each Update queues a move, which must not change what LateUpdate reads in the same
    // frame.
    InputSystem* inject = nullptr;
    void Update() override {
        early = Buttons();
        earlyPos = Input::mousePosition();
        if (inject) inject->PointerMove({999, 999});
    }
    void LateUpdate() override {
        late = Buttons();
        latePos = Input::mousePosition();
    }
};

}  // namespace

TEST(PointerInput, PressAndReleaseBetweenFramesReadAsTwoFrames) {
    PointerWorld w;
    w.input.PointerDown({10, 20});
    w.input.PointerMove({30, 40});
    w.input.PointerUp({50, 60});
    w.input.PointerDown({70, 80});
    // Frame 0 takes the first press alone. Frame 1 takes the move and the release together, so
    // (30,40) is never seen. The second press waits for frame 2, and frame 3 has no events left
    // and reads as held.
    const char* expected[] = {"DH-", "--U", "DH-", "-H-"};
    // The press keeps its own point; the move queued after it shows on the next frame.
    const Vec3 pos[] = {{10, 20, 0}, {50, 60, 0}, {70, 80, 0}, {70, 80, 0}};
    for (int f = 0; f < 4; ++f) {
        w.t.Frames(1);
        EXPECT_EQ(Buttons(), expected[f]) << "frame " << f;
        EXPECT_EQ(Input::mousePosition(), pos[f]) << "frame " << f;
    }
    EXPECT_EQ(w.input.Pending(), 0u);
}

TEST(PointerInput, EveryReaderSeesTheSameValuesAllFrame) {
    PointerWorld w;
    auto* r = GameObject::Create("r")->AddComponent<Reader>();
    r->inject = &w.input;
    w.input.PointerDown({5, 5});
    w.t.Frames(1);
    EXPECT_EQ(r->early, "DH-");
    EXPECT_EQ(r->late, "DH-");
    EXPECT_EQ(r->latePos, r->earlyPos);  // the move made during Update waits for the next frame
    EXPECT_EQ(r->latePos, (Vec3{5, 5, 0}));
    r->inject = nullptr;
    w.t.Frames(1);
    EXPECT_EQ(r->early, "-H-");
    EXPECT_EQ(r->earlyPos, (Vec3{999, 999, 0}));
}

TEST(PointerInput, ScriptPositionsAreNormalisedFromBottomLeft) {
    struct Case {
        int w, h;
        float nx, ny;
        // The expected pixel is the fraction times the screen size, with y growing upwards: 0.25 *
        // 1080 = 270 and 1 * 1920 = 1920.
        Vec2 px;
    } cases[] = {{1000, 2000, 0.5f, 0.5f, {500, 1000}},
                 {1000, 2000, 0, 0, {0, 0}},
                 {1080, 1920, 0.25f, 1, {270, 1920}},
                 {640, 480, 1, 0.1f, {640, 48}}};
    for (const auto& c : cases) {
        PointerWorld w(c.w, c.h);
        ASSERT_TRUE(w.input.ScriptPointer("down", c.nx, c.ny));
        w.t.Frames(1);
        EXPECT_NEAR(Input::mousePosition().x, c.px.x, 1e-3) << c.w << "x" << c.h;
        EXPECT_NEAR(Input::mousePosition().y, c.px.y, 1e-3) << c.w << "x" << c.h;
        EXPECT_TRUE(Input::GetMouseButtonDown(0));
    }
    PointerWorld w;
    // An unknown action word is refused and leaves nothing in the queue.
    EXPECT_FALSE(w.input.ScriptPointer("press", 0.5f, 0.5f));
    EXPECT_EQ(w.input.Pending(), 0u);
}

TEST(PointerInput, TouchPhasesFollowThePointer) {
    PointerWorld w;
    EXPECT_EQ(Input::touchCount(), 0);
    w.input.PointerDown({100, 100});
    w.t.Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // A frame without events turns a held touch from Began to Stationary.
    w.t.Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    w.input.PointerMove({130, 90});
    w.input.PointerMove({140, 80});
    w.t.Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // Both moves fall into one frame, and the delta runs from the last frame's position: (140,80)
    // - (100,100) = (40,-20).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{40, -20}));
    w.input.PointerUp({140, 80});
    w.t.Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);  // the lifted finger is still reported this frame
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    w.t.Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::mousePosition(), (Vec3{140, 80, 0}));  // last position is kept
}

TEST(PointerInput, PauseLiftsAHeldPointerAsCancelled) {
    PointerWorld w;
    w.input.PointerDown({1, 1});
    // The second frame gets past the press, so the pause meets a pointer that is simply held.
    w.t.Frames(2);
    w.t.runtime.SetPaused(true);
    w.t.Frames(1);
    EXPECT_EQ(Buttons(), "--U");
    // The buttons show an ordinary release; only the touch phase tells a cancelled press from a
    // lifted finger, which reports Ended.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    w.t.Frames(1);
    EXPECT_EQ(Buttons(), "---");
}

TEST(PointerInput, RepeatedPressOrStrayReleaseChangesNothing) {
    PointerWorld w;
    w.input.PointerUp({3, 3});
    w.t.Frames(1);
    EXPECT_EQ(Buttons(), "---");
    EXPECT_TRUE(Input::pointerPresent());
    w.input.PointerDown({4, 4});
    w.t.Frames(1);
    // A second press while held gives no new down, but its position still counts.
    w.input.PointerDown({6, 6});
    w.t.Frames(1);
    EXPECT_EQ(Buttons(), "-H-");
    EXPECT_EQ(Input::mousePosition(), (Vec3{6, 6, 0}));
    EXPECT_FALSE(Input::GetMouseButton(1));
}
