// The stored skin map: whatever it accepts writes back and reads back the same.
#include "FuzzSupport.h"
#include "game/common/CharacterData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (fuzz::QuietLog(), true);
    (void)quiet;
    game::CharacterDataMap map, again;
    std::string error;
    if (!game::CharacterDataMap::FromJson(std::string(fuzz::Text(data, size)), map, error)) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    const std::string text = map.ToJson();
    if (!game::CharacterDataMap::FromJson(text, again, error) || again.ToJson() != text) __builtin_trap();
    return 0;
}
