#pragma once
// Starts play the way a returning player does: the loading screen, then the home screen's play
// button (tried until the screen takes it), then `settleFrames` more frames for the level's start.
#include "engine/ui/UiPath.h"
#include "game/GameSession.h"

namespace bench {

inline void PlayFromHome(game::GameSession& session, int settleFrames) {
    constexpr double DT = 1.0 / 60.0;
    for (int i = 0; i < 60 * 8; ++i) {
        session.Frame(DT);
        if (i > 60 * 4 && i % 10 == 0 &&
            engine::UiPath::Tap("HomeCanvas/Play") == engine::UiPath::TapResult::Ok)
            break;
    }
    for (int i = 0; i < settleFrames; ++i) session.Frame(DT);
}

}  // namespace bench
