/*
 * Checks how SDL mouse and finger events are translated for InputSystem. Events are built by hand,
 * passed to FeedSdlPointerEvent, and read back through Input after a frame has run. The returned
 * bool tells whether the event was taken or ignored.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/input/SdlPointer.h"
#include "support/TestRuntime.h"

using namespace engine;

namespace {

// SDL_Event is a union, so the type decides whether the motion or the button part is filled in.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

// Finger positions are fractions of the window from its top left, not pixels like those of the
// mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// The expected positions below are worked out from this 1000 by 2000 screen.
struct SdlWorld {
    testing_support::TestRuntime t;
    InputSystem input;
    SdlWorld() {
        Screen::SetSize(1000, 2000);
        t.runtime.AddSystem(&input);
    }
    ~SdlWorld() { t.runtime.RemoveSystem(&input); }
    bool Feed(const SDL_Event& e) { return FeedSdlPointerEvent(input, e); }
};

}  // namespace

TEST(SdlPointer, WindowCoordinatesAreFlippedToBottomLeft) {
    SdlWorld w;
    EXPECT_TRUE(w.Feed(Mouse(SDL_MOUSEBUTTONDOWN, 100, 300)));
    w.t.Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // SDL counts y from the top, so 300 becomes 2000 - 300 = 1700.
    EXPECT_EQ(Input::mousePosition(), (Vec3{100, 1700, 0}));
    // Touch-synthesised mouse events are skipped so a finger counts once.
    EXPECT_FALSE(w.Feed(Mouse(SDL_MOUSEMOTION, 500, 500, SDL_TOUCH_MOUSEID)));
    EXPECT_TRUE(w.Feed(Mouse(SDL_MOUSEBUTTONUP, 120, 0)));
    w.t.Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), (Vec3{120, 2000, 0}));
}

TEST(SdlPointer, OnlyTheFirstFingerPlays) {
    SdlWorld w;
    EXPECT_TRUE(w.Feed(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f)));
    EXPECT_FALSE(w.Feed(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f)));
    w.t.Frames(1);
    // 0.25 * 1000 = 250 across and (1 - 0.75) * 2000 = 500 up.
    EXPECT_EQ(Input::mousePosition(), (Vec3{250, 500, 0}));
    // The ignored finger's lift must not release the pointer, so finger 7 can still move and lift.
    EXPECT_FALSE(w.Feed(Finger(SDL_FINGERUP, 8, 0.9f, 0.9f)));
    EXPECT_TRUE(w.Feed(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f)));
    EXPECT_TRUE(w.Feed(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f)));
    w.t.Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // A lost lift (the pause cancelled the touch) does not lock later fingers out.
    EXPECT_TRUE(w.Feed(Finger(SDL_FINGERDOWN, 9, 0.1f, 0.1f)));
    w.t.Frames(1);
    w.t.runtime.SetPaused(true);
    w.t.Frames(1);
    w.t.runtime.SetPaused(false);
    // Finger 9 never sent a lift; the pause alone has to free the pointer for finger 10.
    EXPECT_TRUE(w.Feed(Finger(SDL_FINGERDOWN, 10, 0.1f, 0.1f)));
    w.t.Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
}
