/*
 * Declares the skin keys and rarities. The key values index the name table in CharacterKey.cpp,
 * and saved progress stores the names, so renaming one there orphans the progress saved under it.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace game {

enum class CharacterKey : int32_t {
    BasicSpider = 0,
    SpiderGirl = 1,
    SpiderNoir = 2,
    Spider2099 = 3,
    SpiderPig = 4,
    Scorpion = 5,
    Batman = 6,
    Matrix = 7,
    Cyborg = 8,
    Ironman = 9,
    Panda = 10,
    Deadpood = 11,
    Mario = 12,
    Kunglao = 13,
    MasterYi = 14,
    Rainbow = 15,
    Megaman = 16,
};

enum class Rarity : int32_t { Common = 0, Rare = 1, Epic = 2 };

const char* CharacterKeyName(CharacterKey key);
std::optional<CharacterKey> ParseCharacterKey(std::string_view name);

}  // namespace game
