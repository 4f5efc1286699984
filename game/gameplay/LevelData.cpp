#include "game/gameplay/LevelData.h"

#include "kit/events/EventDispatcher.h"

namespace game {

using kit::EventDispatcherExtension;
using kit::EventID;

void LevelData::OnEnable() {
    EventDispatcherExtension::RegisterListener(this, EventID::PlayGame, &LevelData::OnPlayLevel);
    EventDispatcherExtension::RegisterListener(this, EventID::EndGame, &LevelData::OnEndGame);
    EventDispatcherExtension::RegisterListener(this, EventID::ChangeCharacter, &LevelData::OnCharacterChanged);
}

void LevelData::OnDisable() {
    EventDispatcherExtension::RemoveListener(this, EventID::PlayGame, &LevelData::OnPlayLevel);
    EventDispatcherExtension::RemoveListener(this, EventID::EndGame, &LevelData::OnEndGame);
    EventDispatcherExtension::RemoveListener(this, EventID::ChangeCharacter, &LevelData::OnCharacterChanged);
}

void LevelData::Revive() {}

void LevelData::OnPlayLevel(const kit::EventParam&) { isPlay = true; }
void LevelData::OnEndGame(const kit::EventParam&) { isPlay = false; }
void LevelData::OnCharacterChanged(const kit::EventParam&) {}

}  // namespace game
