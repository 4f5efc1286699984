/*
 * The ids of bus events, numbered from 0 without gaps so that each can index an array.
 */
#pragma once
#include <cstdint>

namespace kit {

enum class EventID : int32_t {
    None = 0,
    PlayGame = 1,
    EndGame = 2,
    PlayerDied = 3,
    PopupClose = 4,
    EnemyDead = 5,
    WinGame = 6,
    ChangeCharacter = 7,
    LevelLoadDone = 8,
    PlayerRevive = 9,
    UseBoosterSpeed = 10,
};

const char* EventName(EventID id);

}  // namespace kit
