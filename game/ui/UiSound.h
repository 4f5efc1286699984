#pragma once

namespace game {

// Where the screens and the skin catalogue hand their sounds. The audio layer installs a player
// (which applies the sound switch) and a readiness check; until then sounds are dropped.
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
    static void Play(const char* soundName) {
        if (s_player) s_player(soundName);
    }
    static bool IsReady() { return s_player && (!s_ready || s_ready()); }

  private:
    static inline Player s_player = nullptr;
    static inline ReadyCheck s_ready = nullptr;
};

}  // namespace game
