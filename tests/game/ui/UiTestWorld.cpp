/*
 * Turns taps on UI elements into pointer input at their screen centre. The press and the release
 * each run one frame, so a widget has handled one before the test goes on to the next or checks
 * the result.
 */
#include "UiTestWorld.h"

#include "game/ui/BaseBox.h"

namespace uitest_game {

void UiGameFixture::SetUp() {
    GameFixture::SetUp();
    input = &session->Input();
    events = engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
}

void UiGameFixture::TearDown() {
    GameFixture::TearDown();
}

engine::Vec2 UiGameFixture::CentreOf(engine::GameObject* go) const {
    return go->GetComponent<engine::RectTransform>()->GetScreenCenter();
}

void UiGameFixture::Down(engine::GameObject* go) {
    input->PointerDown(CentreOf(go));
    Frames(1);
}

void UiGameFixture::Up(engine::GameObject* go) {
    input->PointerUp(CentreOf(go));
    Frames(1);
}

void UiGameFixture::TapAt(engine::GameObject* go) {
    Down(go);
    Up(go);
}

}  // namespace uitest_game
