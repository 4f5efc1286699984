/*
 * Moves the stored level up or down by one, saturating at the integer limits, then loads it and
 * refreshes the label.
 */
#include "game/ui/ToolLevel.h"

#include <string>

#include "engine/ui/Text.h"
#include "game/common/GameData.h"
#include "game/controllers/GameController.h"
#include "kit/helpers/Saturating.h"

namespace game {

void ToolLevel::OnEnable() {
    ShowLevel();
}

void ToolLevel::TangLevel() {
    Step(1);
}
void ToolLevel::GiamLevel() {
    Step(-1);
}

void ToolLevel::Step(int delta) {
    GameData::SetLevel(kit::SaturatingAdd(GameData::Level(), delta));
    // The level is read back, so what gets loaded is what GameData holds.
    if (GameController* g = GameController::Instance()) g->LoadLevel(GameData::Level(), false);
    ShowLevel();
}

void ToolLevel::ShowLevel() {
    if (engine::Text* t = textLevel.Get()) t->text = std::to_string(GameData::Level());
}

}  // namespace game
