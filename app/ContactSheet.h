#pragma once
#include <string>

namespace app {

// One picture of every shipped level at the start of play (and, with `solutions`, at the moment
// its committed solution wins), for designers to see the set at a glance.
struct ContactSheetOptions {
    std::string out = "build/levels.png";
    int columns = 9;
    int jobs = 0;  // 0: one per core
    bool solutions = false;
};

// 0 when every level was drawn, 1 when some could not be (their cells say why), 2 on bad options.
int RunContactSheet(const ContactSheetOptions& options);

}  // namespace app
