/*
 * Converts skin keys to names and back through one table whose positions are the enum values, so a
 * new key needs its name at the matching index.
 */
#include "game/common/CharacterKey.h"

#include <array>

namespace game {
namespace {

constexpr std::array<const char*, 17> kNames = {
    "BasicSpider", "SpiderGirl", "SpiderNoir", "Spider2099", "SpiderPig", "Scorpion",
    "Batman",      "Matrix",     "Cyborg",     "Ironman",    "Panda",     "Deadpood",
    "Mario",       "Kunglao",    "MasterYi",   "Rainbow",    "Megaman"};

}  // namespace

const char* CharacterKeyName(CharacterKey key) {
    // A negative key becomes a huge index here, so it fails the bounds test and gives an empty
    // name.
    auto i = static_cast<size_t>(key);
    return i < kNames.size() ? kNames[i] : "";
}

std::optional<CharacterKey> ParseCharacterKey(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (name == kNames[i]) return static_cast<CharacterKey>(i);
    return std::nullopt;
}

}  // namespace game
