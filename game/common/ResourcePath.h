/*
 * Gives four resource names one shared spelling, each constant holding the same text as its own
 * identifier.
 */
#pragma once

namespace game {

struct ResourcePath {
    static constexpr const char* PopupWin = "PopupWin";
    static constexpr const char* PopupFail = "PopupFail";
    static constexpr const char* SpiderWeb = "SpiderWeb";
    static constexpr const char* PopupNewCharacter = "PopupNewCharacter";
};

}  // namespace game
