#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Runtime;
class InputSystem;
class AnimationSystem;
}  // namespace engine
namespace sdk {
class AnalyticsService;
}

namespace game {

// Everything one run of the game needs, in dependency order: the data folder and its store, the
// analytics sink, the runtime with its systems, the templates and the loading scene.
class GameSession {
public:
    struct Options {
        std::string dataDir;
        uint64_t seed = 1;
        bool headless = true;
        int screenWidth = 540;  // portrait phone proportions
        int screenHeight = 960;
        std::string levelFile;  // when set, every level played is this file (headless rooms, demos)
        std::string levelTitle;  // the HUD's name for that file in place of "Level N"; empty keeps the number
        // Stored before anything reads the store: (key, value) with "12" an integer, "0.5" a number.
        std::vector<std::pair<std::string, std::string>> storedValues;
        // A windowed run opens the sound device only at StartAudio (opening it takes ~100 ms, which
        // would otherwise hold back the first frame); sounds until then are silent.
        bool deferAudio = false;
        // Where analytics go; unset, to the local log `analytics.jsonl` in the data folder.
        std::function<std::unique_ptr<sdk::AnalyticsService>()> analytics;
        // Off, no scene is loaded: the caller loads the one it wants (tests start in "GamePlay").
        bool startLoadingScene = true;
    };
    explicit GameSession(const Options& options);
    ~GameSession();

    engine::Runtime& Runtime() { return *runtime_; }
    engine::InputSystem& Input() { return *input_; }
    void Frame(double realDelta);
    // Opens the sound device held back by `deferAudio` and reloads the sounds into it; once.
    void StartAudio();
    const std::string& DataDir() const { return dataDir_; }

    static std::string DefaultDataDir();

    // Returns every process-wide service of the engine, the SDK and the game to a fresh start, so
    // a second session in one process (the solver, the contact sheet, tests) plays as the first.
    // Wiring the composition root installs (trace observers) stays. Every session starts with it.
    static void ResetProcessState();

  private:
    std::string dataDir_;
    bool headless_ = true;
    bool audioPending_ = false;
    int64_t clockStartMs_ = 0;
    double clockSeconds_ = 0;
    std::unique_ptr<engine::Runtime> runtime_;
    std::unique_ptr<engine::InputSystem> input_;
    std::unique_ptr<engine::AnimationSystem> animation_;
};

}  // namespace game
