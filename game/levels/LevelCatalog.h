#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/levels/LevelFile.h"

namespace game {

// The level files behind the level templates, read once. "Levels/Level12" is
// content/levels/level12.json, "LevelsTutorial/Level2" content/levels/tutorial2.json.
class LevelCatalog {
  public:
    static constexpr const char* PATH_LEVEL = "Levels/Level";
    static constexpr const char* PATH_LEVEL_TUTORIAL = "LevelsTutorial/Level";
    static constexpr int TUTORIAL_COUNT = 3;

    // Every template name the catalogue serves, normal levels first.
    static const std::vector<std::string>& TemplateNames();
    // Path under the content folder ("levels/level12.json"), empty for a name the catalogue does not serve.
    static std::string FileFor(std::string_view templateName);

    // Reads and validates every file; safe on a worker thread.
    static void Prepare();
    // Runs Prepare once per process on a worker thread (started by the loading scene). It does not
    // hold up anything: a level asked for before its file was read is read on the spot.
    static void PrepareInBackground();
    // The parsed file (read now when Prepare has not run); null with `error` set when it is bad.
    static std::shared_ptr<const LevelFile> Get(const std::string& templateName, std::string& error);
    // Registers one template per file; the factory builds the level from the parsed file.
    static void RegisterTemplates();
    // Forgets what was read (tests that switch the content folder).
    static void Clear();
    // Serves this one file (a path on disk) for every level and tutorial template, so a headless run
    // can play a room of its own through the whole game; empty goes back to the content folder.
    static void SetOverrideFile(const std::string& path);
    // What the HUD calls the served file in place of "Level N" (the editor's own room); empty, the
    // default and after every SetOverrideFile, keeps the number.
    static void SetOverrideTitle(const std::string& title);
    static std::string OverrideTitle();
    // Serves this room, built in code, for every template (until cleared with null or another
    // override). It is not read, so the file limits do not apply: benchmarks build rooms larger
    // than any level file may hold.
    static void SetOverrideLevel(std::shared_ptr<const LevelFile> level);
};

}  // namespace game
