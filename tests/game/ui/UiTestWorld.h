#pragma once
#include <string>

#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "support/GameFixture.h"

namespace uitest_game {

// A game fixture with the session's pointer input and an event system on a 1080×1920 screen.
class UiGameFixture : public testing_support::GameFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Presses and releases over the centre of an element, one frame each.
    void TapAt(engine::GameObject* go);
    void Down(engine::GameObject* go);
    void Up(engine::GameObject* go);
    engine::Vec2 CentreOf(engine::GameObject* go) const;

    engine::InputSystem* input = nullptr;  // the session's
    engine::EventSystem* events = nullptr;
};

}  // namespace uitest_game
