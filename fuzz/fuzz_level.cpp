// The level reader on any bytes, and the builder on whatever the reader accepts: the built level
// runs a few physics frames and is destroyed again.
#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"
#include "game/GameScenes.h"
#include "game/levels/LevelBuilder.h"
#include "game/levels/LevelReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::Runtime* runtime = [] {
        fuzz::QuietLog();
        engine::Application::SetHeadless(true);
        auto* rt = new engine::Runtime();
        game::RegisterGame();
        return rt;
    }();
    game::LevelFile level;
    std::string error;
    if (!game::LevelReader::Parse(fuzz::Text(data, size), "fuzz.json", level, error)) {
        if (error.empty()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    engine::GameObject* root = game::LevelBuilder::Build(level, "FuzzLevel", nullptr);
    for (int i = 0; i < 3; ++i) runtime->Frame(1.0 / 60.0);
    if (root) engine::Destroy(root);
    runtime->Frame(1.0 / 60.0);
    return 0;
}
