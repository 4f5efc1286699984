// The templates' settings files (hero, enemies, bosses, objects) and a skin's settings: the first
// byte picks the file, the rest is its text; the template is then built from it and destroyed.
#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"
#include "game/GameScenes.h"
#include "game/common/CharacterAsset.h"
#include "game/prefabs/bosses/BossTemplates.h"
#include "game/prefabs/enemies/EnemyTemplates.h"
#include "game/prefabs/hero/HeroTemplate.h"
#include "game/prefabs/objects/ObjectTemplates.h"

namespace {

// A content folder whose files are the real ones except the one being fuzzed.
void CopyContent() {
    namespace fs = std::filesystem;
    // Taken before SetContentRoot below moves the root, so it still names the real content.
    const fs::path from = engine::Resources::ContentPath("");
    // Overwriting lets the copy succeed over a folder left by a process that had the same id and
    // died without its exit handlers.
    fs::copy(from, fuzz::ScratchDir(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    engine::Resources::SetContentRoot(fuzz::ScratchDir());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Runs on the first input only; the runtime is never deleted and serves all later inputs. The
    // content root moves to the copy before the runtime exists, so the fuzzed files written below
    // land in the copy and not in the real content.
    static engine::Runtime* runtime = [] {
        fuzz::QuietLog();
        engine::Application::SetHeadless(true);
        CopyContent();
        auto* rt = new engine::Runtime();
        game::RegisterGame();
        return rt;
    }();
    if (size == 0) return 0;
    const std::string_view text = fuzz::Text(data + 1, size - 1);
    std::vector<std::string> build;
    std::vector<engine::GameObject*> made;
    // A first byte of 7 gives 7 % 5 = 2, the enemies; 5 gives 0, the skin parser, which needs no
    // file and returns before any frame runs.
    switch (data[0] % 5) {
        case 0: {
            game::CharacterAsset asset;
            std::string error;
            if (!game::CharacterAsset::FromJson(std::string(text), asset, error) && error.empty())
                __builtin_trap();
            return 0;
        }
        case 1:
            // The text replaces the copied file before the cache is reset, and stays there until
            // another input of this kind overwrites it.
            fuzz::WriteScratch(game::HeroTemplate::SETTINGS, text);
            game::HeroTemplate::ResetCache();
            // The hero is built directly, so `build` stays empty and the loop below adds nothing.
            if (engine::GameObject* hero = game::HeroTemplate::Build(nullptr)) made.push_back(hero);
            break;
        case 2:
            fuzz::WriteScratch(game::EnemyTemplates::SETTINGS, text);
            game::EnemyTemplates::ResetCache();
            build.assign(std::begin(game::EnemyTemplates::KINDS), std::end(game::EnemyTemplates::KINDS));
            break;
        case 3:
            fuzz::WriteScratch(game::BossTemplates::SETTINGS, text);
            game::BossTemplates::ResetCache();
            build = {game::BossTemplates::GOBLIN, game::BossTemplates::VENOM, game::BossTemplates::DOCTER};
            break;
        case 4:
            fuzz::WriteScratch(game::ObjectTemplates::SETTINGS, text);
            game::ObjectTemplates::ReloadSettings();
            build = {game::ObjectTemplates::WoodenBox,    game::ObjectTemplates::WoodenCrate,
                     game::ObjectTemplates::GroundBoxRow, game::ObjectTemplates::WoodBridge,
                     game::ObjectTemplates::IronBar,      game::ObjectTemplates::Laser,
                     game::ObjectTemplates::SwitchDoor,   game::ObjectTemplates::MovingPlatform,
                     game::ObjectTemplates::Rotator,      game::ObjectTemplates::TimedWall};
            break;
    }
    // A template that yields null is skipped, so `made` holds only objects that need destroying.
    for (const std::string& name : build)
        if (engine::GameObject* go = engine::Resources::Instantiate(name)) made.push_back(go);
    for (int i = 0; i < 2; ++i) runtime->Frame(1.0 / 60.0);
    for (engine::GameObject* go : made) engine::Destroy(go);
    // One more frame after the Destroy calls, so the runtime also steps once they have been
    // requested, before the next input.
    runtime->Frame(1.0 / 60.0);
    return 0;
}
