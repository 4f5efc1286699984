/*
 * Holds the scene names, the MaxLevel constant and one writable scene marker, shared by all code
 * that includes it.
 */
#pragma once
#include <cstdint>

namespace game {

struct GameConstants {
    static constexpr const char* SCENE_NAME_GAME_PLAY = "GamePlay";
    static constexpr const char* SCENE_NAME_LOADING = "Loading";
    static constexpr int MaxLevel = 60;
};

enum class ScreenName : int32_t { Loading = 0, GamePlay = 1 };

// Which scene is running.
struct GameScreen {
    // Starts as Loading and changes only when code assigns it; loading a scene does not update it
    // by itself.
    static inline ScreenName Name = ScreenName::Loading;
};

}  // namespace game
