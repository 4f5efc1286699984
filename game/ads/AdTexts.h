#pragma once

namespace game {

// Hands the SDK's drawn texts (ad overlay, consent form, ad-break notice, cross promotion) the
// game's string table, and tells the SDK when the player switches language.
class AdTexts {
  public:
    static void Install();
};

}  // namespace game
