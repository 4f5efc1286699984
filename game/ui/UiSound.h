#pragma once
#include <string_view>

namespace game {

// Sounds asked for by screens. They go to AudioController (which applies the sound switch)
// unless a player is installed in its place, as tests do to record them.
class UiSound {
  public:
    static constexpr const char* ClickButton = "click_button";
    static constexpr const char* ClickOpen = "click_open";
    static constexpr const char* UnlockSkin = "unlock_skin";

    using Player = void (*)(const char* soundName);
    using ReadyCheck = bool (*)();
    static void Install(Player player, ReadyCheck ready) {
        s_player = player;
        s_ready = ready;
    }
    static void Play(const char* soundName);
    static bool IsReady();

  private:
    static inline Player s_player = nullptr;
    static inline ReadyCheck s_ready = nullptr;
};

}  // namespace game
