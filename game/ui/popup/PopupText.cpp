/*
 * Shows a message over a dimmed backing and starts a coroutine that closes the popup after
 * SHOW_SECONDS.
 */
#include "game/ui/popup/PopupText.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "kit/helpers/GameHelper.h"

namespace game {

PopupText* PopupText::SetText(const std::string& text) {
    if (engine::Text* t = messageLabel.Get()) t->text = text;
    return this;
}

void PopupText::Show() {
    BaseBox::Show();
    // Both colours are set on each showing: opaque white text over black at 40% opacity.
    if (engine::Text* t = messageLabel.Get()) t->color = {1, 1, 1, 1};
    if (engine::Image* b = bg.Get()) b->color = {0, 0, 0, 0.4f};
    StartCoroutine(CloseLater());
}

engine::Routine PopupText::CloseLater() {
    co_await kit::GameHelper::WaitForSeconds(SHOW_SECONDS);
    Close();
}

}  // namespace game
