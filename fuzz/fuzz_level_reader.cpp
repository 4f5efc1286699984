// The level reader alone: fast, so it reaches deep into the format.
#include "FuzzSupport.h"
#include "game/levels/LevelReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (fuzz::QuietLog(), true);
    (void)quiet;
    game::LevelFile level;
    std::string error;
    if (!game::LevelReader::Parse(fuzz::Text(data, size), "fuzz.json", level, error) && error.empty())
        __builtin_trap();
    return 0;
}
