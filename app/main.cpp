/*
 * Parses the command line and hands over to one subcommand, with play as the fallback when none is
 * named. CLI11 writes the options straight into structs owned by main, which then go to the
 * function that does the work. The headless sim and the dump of stored preferences are implemented
 * here; play, sheet, solve and edit are only dispatched. RunSim checks most of its input before it
 * creates the session, then repeats one cycle: apply due script steps, advance a frame, take due
 * pictures. Exit code 2 stands for bad input or a failed setup, and 1 for output or a store that
 * failed.
 */
#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "ContactSheet.h"
#include "PlayLoop.h"
#include "SimScript.h"
#include "SimTrace.h"
#include "Solver.h"
#include "editor/EditorApp.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/OffscreenRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RigidbodyPoseProvider.h"
#include "game/GameSession.h"
#include "game/levels/LevelBuilder.h"
#include "game/levels/LevelFile.h"
#include "game/levels/LevelReader.h"
#include "kit/data/SystemData.h"

namespace {

struct SimOptions {
    std::string dataDir;
    double seconds = 10;
    // Zero means that the length comes from seconds; any positive count takes precedence over it.
    long frames = 0;
    uint64_t seed = 1;
    std::string scriptPath, tracePath, levelPath;
    std::vector<std::string> screenshots, stored;
    std::vector<double> frameTimes;  // real seconds per frame, cycled; empty: the fixed 60 Hz clock
};

// The console shows debug chatter only when asked: --verbose, or WEBLINE_LOG=debug (or info,
// warning, error). Warnings and errors always show.
bool SetUpConsoleLog(bool verbose) {
    engine::LogLevel level = engine::LogLevel::Info;
    // An unset or empty variable leaves the level at Info. The variable is checked before the flag
    // is looked at, so a misspelt value stops the run even with --verbose, while a valid one gives
    // way to the flag.
    if (const char* env = std::getenv("WEBLINE_LOG"); env && *env && !engine::Log::ParseLevel(env, level)) {
        std::fprintf(stderr, "webline: WEBLINE_LOG=%s: expected debug, info, warning or error\n", env);
        return false;
    }
    if (verbose) level = engine::LogLevel::Debug;
    engine::Log::SetConsoleLevel(level);
    return true;
}

// `--level` of play: a number starts at that level (tutorials done); anything else is a level file.
bool PlayLevelOption(const std::string& value, app::PlayOptions& o) {
    if (value.empty()) return true;
    char* end = nullptr;
    const long n = std::strtol(value.c_str(), &end, 10);
    // The value is a number only if strtol consumed all of it: "12" is level 12, while "12.json"
    // stops at the dot and is read as a file. A file whose name is all digits needs a path such as
    // "./12".
    if (*end == '\0') {
        if (n < 1 || n > 100000) {
            std::fprintf(stderr, "webline play: --level %s: a level number from 1\n", value.c_str());
            return false;
        }
        o.stored.emplace_back(kit::SystemData::KEY_LEVEL, std::to_string(n));
        o.stored.emplace_back("CountTutorialFinish", "3");
        return true;
    }
    game::LevelFile level;
    std::string error;
    // Read here only to report a bad file before a window opens. The parsed level is dropped and
    // just the path is passed on.
    if (!game::LevelReader::ReadFile(value, value, level, error)) {
        std::fprintf(stderr, "webline play: --level: %s\n", error.c_str());
        return false;
    }
    o.levelFile = value;
    return true;
}

// Appends to `out` and leaves what is already there, so entries added earlier keep their place in
// front. On a bad spec it returns false with the specs before it already appended.
bool ParseStored(const char* command, const std::vector<std::string>& specs,
                 std::vector<std::pair<std::string, std::string>>& out) {
    for (const std::string& spec : specs) {
        // The split is at the first equals sign, so "a=b=c" stores "b=c" under "a". An empty value
        // is accepted, an empty key is not.
        const size_t eq = spec.find('=');
        if (eq == std::string::npos || eq == 0) {
            std::fprintf(stderr, "webline %s: --set %s: expected KEY=VALUE\n", command, spec.c_str());
            return false;
        }
        out.emplace_back(spec.substr(0, eq), spec.substr(eq + 1));
    }
    return true;
}

int RunSim(const SimOptions& o) {
    app::SimScript script;
    std::string error;
    if (!o.scriptPath.empty() && !script.Load(o.scriptPath, error)) {
        std::fprintf(stderr, "webline sim: %s\n", error.c_str());
        return 2;
    }
    // The file is parsed once up front so that a bad one fails with its own message. The session
    // gets only the path.
    if (!o.levelPath.empty()) {
        game::LevelFile level;
        if (!game::LevelReader::ReadFile(o.levelPath, o.levelPath, level, error)) {
            std::fprintf(stderr, "webline sim: --level: %s\n", error.c_str());
            return 2;
        }
    }
    std::vector<std::pair<std::string, std::string>> stored;
    if (!ParseStored("sim", o.stored, stored)) return 2;
    struct Shot {
        double t;
        std::string path;
    };
    std::vector<Shot> shots;
    for (const std::string& spec : o.screenshots) {
        size_t colon = spec.find(':');
        char* end = nullptr;
        // strtod must stop exactly at the first colon. "1.5:a.png" gives 1.5 and "a.png", while
        // "1.5s:a.png" stops at the s and is refused. Later colons belong to the path.
        double t = colon == std::string::npos ? -1 : std::strtod(spec.c_str(), &end);
        if (colon == std::string::npos || end != spec.c_str() + colon || t < 0 || colon + 1 >= spec.size()) {
            std::fprintf(stderr,
                         "webline sim: --screenshot %s: expected T:FILE.png (seconds, a colon, a path)\n",
                         spec.c_str());
            return 2;
        }
        shots.push_back({t, spec.substr(colon + 1)});
    }
    // The frame loop walks this list with one index that only moves forward, so the times must
    // ascend whatever order the options came in.
    std::sort(shots.begin(), shots.end(), [](const Shot& a, const Shot& b) { return a.t < b.t; });

    game::GameSession::Options options;
    options.dataDir = o.dataDir;
    options.seed = o.seed;
    options.headless = true;
    options.levelFile = o.levelPath;
    options.storedValues = std::move(stored);
    game::GameSession session(options);
    // Pictures come from an offscreen surface drawn only on the frames that need one.
    std::unique_ptr<engine::OffscreenRenderBackend> offscreen;
    // Declared after the surface it draws to, so it is destroyed before it. Both stay null when no
    // picture was asked for, and the loop then skips drawing altogether.
    std::unique_ptr<engine::RenderSystem> render;
    engine::RigidbodyPoseProvider poses;
    if (!shots.empty()) {
        offscreen = std::make_unique<engine::OffscreenRenderBackend>(540, 960);
        if (!offscreen->IsOk()) {
            std::fprintf(stderr, "webline sim: the offscreen renderer could not start\n");
            return 2;
        }
        render = std::make_unique<engine::RenderSystem>(*offscreen);
        render->SetPoseProvider(&poses);
    }
    size_t nextShot = 0;
    std::unique_ptr<app::SimTrace> trace;
    if (!o.tracePath.empty()) {
        trace = std::make_unique<app::SimTrace>(o.tracePath);
        if (!trace->ok()) {
            std::fprintf(stderr, "webline sim: cannot write the trace file %s\n", o.tracePath.c_str());
            return 2;
        }
        trace->Install();
    }
    // The script is told the planned length of the run: 300 frames count as 5 s, and without a
    // frame count the seconds are used as given.
    script.WarnBeyond(o.frames > 0 ? static_cast<double>(o.frames) / 60.0 : o.seconds);
    constexpr double dt = 1.0 / 60.0;
    // Written as a negated range so that NaN, which fails both comparisons, is refused too. A zero
    // would keep the clock from advancing in the loop below, which may end on time alone.
    for (double f : o.frameTimes)
        if (!(f > 0 && f <= 1)) {
            std::fprintf(stderr,
                         "webline sim: --frame-times: each frame lasts more than 0 and at most 1 s\n");
            return 2;
        }
    // Uneven frames play as a window does: frames run until the clock has covered the seconds.
    const bool uneven = !o.frameTimes.empty();
    // Adding a half rounds to the nearest frame instead of cutting down: 10 s gives 600.5 and so
    // 600 frames, and 0.99 s gives 59.9 and so 59 + 1 = 60.
    const long total = o.frames > 0 ? o.frames : static_cast<long>(o.seconds * 60.0 + 0.5);
    // Three ways to end: a given frame count always decides; uneven frames without one run until
    // the clock reaches the seconds; the fixed clock uses the total above. The 1e-9 absorbs
    // rounding in the summed clock, which could otherwise fall just short of the end and play one
    // frame too many.
    for (long i = 0;
         uneven ? (o.frames > 0 ? i < o.frames : engine::Time::realtimeSinceStartup() + 1e-9 < o.seconds)
                : i < total;
         ++i) {
        // Steps are applied before the frame, at the clock the last frame left, so the coming
        // frame already sees their input.
        if (!script.ApplyDue(engine::Time::realtimeSinceStartup(), error)) {
            std::fprintf(stderr, "webline sim: %s\n", error.c_str());
            return 2;
        }
        // The list repeats by remainder: with 0.007,0.021 the frames 0, 2 and 4 last 7 ms and the
        // frames 1, 3 and 5 last 21 ms.
        session.Frame(uneven ? o.frameTimes[static_cast<size_t>(i) % o.frameTimes.size()] : dt);
        // A level played with --level must build cleanly: a half-built room is not a test of anything.
        if (!o.levelPath.empty() && game::LevelBuilder::ErrorCount() > 0) {
            std::fprintf(stderr, "webline sim: --level: %s\n", game::LevelBuilder::FirstError().c_str());
            if (trace) trace->Uninstall();
            return 2;
        }
        // Runs after the frame, so a picture shows the first state at or past its time, with the
        // same tolerance as the loop's end. It is a loop because several pictures can fall due on
        // one frame; each is rendered anew without advancing the game. Times the run does not
        // reach produce no picture.
        while (render && nextShot < shots.size() &&
               engine::Time::realtimeSinceStartup() + 1e-9 >= shots[nextShot].t) {
            render->RequestScreenshot(shots[nextShot].path);
            render->RenderFrame();
            if (trace) trace->WriteScreenshot(shots[nextShot].path);
            ++nextShot;
        }
    }
    if (trace) trace->Uninstall();
    // Failed pictures do not stop the run. They are counted by the renderer and turned into the
    // exit code here, after the trace has been closed off.
    if (render && render->screenshotsFailed > 0) {
        std::fprintf(stderr, "webline sim: %d screenshot(s) could not be written\n",
                     render->screenshotsFailed);
        return 1;
    }
    return 0;
}

// Read-only: inspecting a store never changes, creates or moves it.
int RunPrefs(const std::string& dataDir) {
    std::string error;
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    if (!engine::PlayerPrefs::OpenReadOnly(dataDir, error)) {
        std::error_code ec;
        // Tells a store that is absent from one that cannot be read. If the existence check itself
        // fails, absence is not proven, so that counts as an error as well.
        if (std::filesystem::exists(std::filesystem::path(dataDir) / "prefs.sqlite", ec) || ec) {
            std::fprintf(stderr, "webline prefs: cannot read the store: %s\n", error.c_str());
            return 1;
        }
        // Nothing stored yet is an empty store, not a failure.
        std::printf("{}\n");
        return 0;
    }
    // Each value arrives as text with its stored type, and the type decides whether it is printed
    // as a JSON number or a string. The ordered object keeps the keys in the order they are
    // visited.
    engine::PlayerPrefs::ForEach(
        [&](const std::string& key, engine::PlayerPrefs::Type type, const std::string& text) {
            switch (type) {
                case engine::PlayerPrefs::Type::Int:
                    out[key] = std::stoll(text);
                    break;
                case engine::PlayerPrefs::Type::Float:
                    out[key] = std::stod(text);
                    break;
                case engine::PlayerPrefs::Type::String:
                    out[key] = text;
                    break;
            }
        });
    engine::PlayerPrefs::Close();
    // An indent of -1 puts everything on one line. Stored text may not be valid UTF-8, on which
    // dump would throw by default; the replace handler substitutes the bad bytes instead.
    std::printf("%s\n", out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace).c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Taken before anything else so that the start time handed to RunPlay includes option parsing.
    const auto launched = std::chrono::steady_clock::now();
    CLI::App cli{"Webline"};
    // At most one subcommand is accepted, so the order of the checks after parsing does not
    // matter, and none at all falls through to play.
    cli.require_subcommand(0, 1);

    std::string dataDir;
    SimOptions so;
    app::PlayOptions po;
    std::string playLevel;
    std::vector<std::string> playStored;
    bool verbose = false;
    // The same variable is bound here and in several subcommands, so the flag works before or
    // after their names. For sheet, solve and prefs, which do not declare it, it has to come
    // before the name.
    cli.add_flag("--verbose", verbose, "show debug messages on the console (also WEBLINE_LOG=debug)");

    CLI::App* play = cli.add_subcommand("play", "play the game in a window (the default)");
    play->add_option("--data-dir", po.dataDir, "folder of the stored data");
    // Kept as text because it may be a number or a path; PlayLevelOption sorts that out after
    // parsing. This is also why it has no ExistingFile check, unlike the sim's --level.
    play->add_option("--level", playLevel,
                     "N: start at level N (tutorials done); FILE: play that level file");
    play->add_option("--seed", po.seed, "random seed");
    play->add_option("--set", playStored, "KEY=VALUE stored before the game starts (repeatable)");
    play->add_flag("--verbose", verbose, "show debug messages on the console");

    CLI::App* sim = cli.add_subcommand("sim", "run the game headless on a fixed 60 Hz clock");
    sim->add_option("--data-dir", so.dataDir, "folder of the stored data");
    sim->add_flag("--verbose", verbose, "show debug messages on the console");
    sim->add_option("--seconds", so.seconds, "seconds of simulated time");
    sim->add_option("--frames", so.frames, "number of frames (overrides --seconds)");
    sim->add_option("--seed", so.seed, "random seed");
    // The delimiter splits one argument into several entries, so "0.007,0.021" fills the vector
    // with two times. Their range is checked in RunSim, not here.
    sim->add_option(
           "--frame-times", so.frameTimes,
           "real seconds per frame, cycled (e.g. 0.007,0.021), to play with a window's uneven frames")
        ->delimiter(',');
    sim->add_option("--script", so.scriptPath, "JSON-lines script of inputs and calls")
        ->check(CLI::ExistingFile);
    sim->add_option("--trace", so.tracePath, "JSON-lines trace to write");
    sim->add_option("--screenshot", so.screenshots, "T:FILE.png, a picture at T seconds (repeatable)");
    sim->add_option("--level", so.levelPath, "a level file played in place of every level and tutorial")
        ->check(CLI::ExistingFile);
    sim->add_option("--set", so.stored,
                    "KEY=VALUE stored before the game starts (repeatable; 12 is an "
                    "integer, 0.5 a number, anything else text)");

    CLI::App* prefs = cli.add_subcommand("prefs", "print the stored keys as one JSON object");
    // Required, so the command reads only a folder that was named outright.
    prefs->add_option("--data-dir", dataDir, "folder of the stored data")->required();

    app::ContactSheetOptions sheetOptions;
    CLI::App* sheet = cli.add_subcommand("sheet", "draw every shipped level at its start into one picture");
    sheet->add_option("--out", sheetOptions.out, "the PNG to write (default build/levels.png)");
    sheet->add_option("--columns", sheetOptions.columns, "levels per row");
    sheet->add_option("--jobs", sheetOptions.jobs, "levels drawn at once (default: one per core)");
    sheet->add_flag("--solutions", sheetOptions.solutions,
                    "also draw each level where its committed solution wins");
    app::SolveOptions solve;
    CLI::App* sol =
        cli.add_subcommand("solve", "search shot sequences that win a level; write one as a sim script");
    sol->add_option("--level", solve.levelPath, "the level file to solve");
    sol->add_option("--number", solve.number,
                    "the level number it is played as (default: from the file name)");
    sol->add_option("--out", solve.outPath, "write the winning sequence here as a sim script");
    sol->add_flag("--all", solve.all, "every shipped level and tutorial");
    sol->add_flag("--write", solve.write, "with --all: write content/levels/solutions/<name>.jsonl");
    sol->add_flag("--report", solve.report, "with --all: print the difficulty table");
    sol->add_option("--plot", solve.plotPath, "with --all: difficulty against level number as a PNG");
    sol->add_option("--jobs", solve.jobs, "processes to run at once (default: one per core)");
    sol->add_option("--beam", solve.beam, "states kept after each shot");
    sol->add_option("--max-shots", solve.maxShots, "longest sequence to try (default: from the enemies)");
    sol->add_flag("--progress", solve.progress,
                  "with --level: a `progress {...}` line on stdout after each shot of the search");
    sol->add_option(
        "--idle", solve.idleSeconds,
        "no search: play untouched this many seconds after play starts; fails if the hero is hurt");

    app::editor::EditOptions edit;
    CLI::App* ed = cli.add_subcommand("edit", "the level editor: open FILE (a new level when it does not exist)");
    ed->add_option("file", edit.file, "the level file to edit");
    ed->add_option("--script", edit.scriptPath, "JSON-lines input to replay (pointer, wheel, key, text, wait)")
        ->check(CLI::ExistingFile);
    ed->add_option("--screenshot", edit.screenshots, "T:FILE.png, a picture at T seconds (repeatable)");
    ed->add_flag("--offscreen", edit.offscreen, "draw to memory (no window); with --script, a fixed 60 Hz clock");
    ed->add_option("--width", edit.width, "window width in pixels")->check(CLI::Range(640, 4096));
    ed->add_option("--height", edit.height, "window height in pixels")->check(CLI::Range(480, 4096));
    ed->add_option("--data-dir", edit.dataDir, "the editor's scratch folder (default: a new temporary one)");
    ed->add_flag("--verbose", verbose, "show debug messages on the console");

    // The macro returns from main by itself on a parse error and also for --help, so nothing below
    // runs in those cases.
    CLI11_PARSE(cli, argc, argv);
    // Has to follow parsing, which sets the flag, and precede the commands, so that their first
    // messages already obey the level.
    if (!SetUpConsoleLog(verbose)) return 2;
    if (*sheet) return app::RunContactSheet(sheetOptions);

    if (*sol) return app::RunSolve(solve);
    if (*ed) return app::editor::RunEdit(edit);
    if (*sim) return RunSim(so);
    if (*prefs) return RunPrefs(dataDir);
    // Only play gets this far. The values from --level are stored ahead of those from --set, and
    // the first failure skips the rest; both functions have printed their own message by then.
    if (!PlayLevelOption(playLevel, po) || !ParseStored("play", playStored, po.stored)) return 2;
    return app::RunPlay(po, launched);
}
