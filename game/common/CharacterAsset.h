#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "game/common/CharacterKey.h"

namespace game {

// The authored description of one skin (content/skins/<Key>.json).
class CharacterAsset {
  public:
    // How the skin is drawn: its palette and what it wears. Icons and previews are drawn from it.
    struct Look {
        engine::Color body{0.118f, 0.549f, 0.541f, 1};
        engine::Color accent{0.949f, 0.549f, 0.157f, 1};
        engine::Color eyes{0.165f, 0.106f, 0.071f, 1};
        std::string pattern;                   // "zip", "stripes", "plain", …
        std::vector<std::string> accessories;  // "face", "scarf", "spinner pack", …
    };

    std::string name;
    Rarity rarity = Rarity::Common;
    CharacterKey characterKey = CharacterKey::BasicSpider;
    int levelToUnlock = 0;
    int levelToShow = 0;
    int totalAdsToUnlock = 0;
    int totalMoneyToUnlock = 0;
    std::string icon;     // name of the procedural shop icon
    std::string preview;  // name of the procedural new-skin picture
    std::string heroTemplate;
    std::string shopModelTemplate;
    Look look;

    // The asset at a resource path ("Skins/BasicSpider" → content/skins/BasicSpider.json), read
    // once per process. A missing or bad file is logged (file and field) and gives a locked
    // placeholder for that key, so a broken asset never hands out a skin.
    static CharacterAsset* Load(std::string_view resourcePath, CharacterKey key);
    // Reads one asset; false with `error` naming the field.
    static bool FromJson(const std::string& text, CharacterAsset& out, std::string& error);

    static constexpr int LOCKED_LEVEL = 1 << 30;
};

}  // namespace game
