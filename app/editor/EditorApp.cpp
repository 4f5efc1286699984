/*
 * Runs the level editor for the command line, in a window or on an offscreen surface. Options are
 * checked first, then the data folder, the engine's global services and the render backend are set
 * up, and a single Editor is driven until the window closes or the script and pictures are done.
 * SDL events and script steps both become EditorInput; each pass of the loop handles script steps,
 * then window events, then screenshot requests, and only then calls Frame. The result is 2 for bad
 * options, an unreadable level or a script target that cannot be found, 1 when the folder, the
 * renderer or a screenshot fails, and 0 otherwise.
 */
#include "EditorApp.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "Editor.h"
#include "EditorScript.h"
#include "engine/audio/AudioManager.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Resources.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/OffscreenRenderBackend.h"
#include "engine/render/WindowRenderBackend.h"
#include "game/GameScenes.h"
#include "game/common/Strings.h"

namespace app::editor {

namespace fs = std::filesystem;

namespace {

// Resolves the Linux link to the running binary; when the link cannot be read it falls back to the
// bare program name.
std::string SelfExe() {
    std::error_code ec;
    const fs::path p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? "webline" : p.string();
}

std::string Lower(std::string s) {
    // The cast to unsigned char matters: std::tolower is undefined for negative values, which a
    // plain char can hold for bytes outside ASCII.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// SDL's events as the editor's inputs.
bool FromSdl(const SDL_Event& e, EditorInput& in) {
    // Any button other than right and middle, side buttons included, counts as left.
    auto button = [](uint8_t b) {
        return b == SDL_BUTTON_RIGHT ? EditorInput::Button::Right
                                     : (b == SDL_BUTTON_MIDDLE ? EditorInput::Button::Middle : EditorInput::Button::Left);
    };
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            in.kind = e.type == SDL_MOUSEBUTTONDOWN ? EditorInput::Kind::PointerDown : EditorInput::Kind::PointerUp;
            in.button = button(e.button.button);
            in.at = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
            return true;
        case SDL_MOUSEMOTION:
            in.kind = EditorInput::Kind::PointerMove;
            in.at = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
            return true;
        case SDL_MOUSEWHEEL: {
            in.kind = EditorInput::Kind::Wheel;
            in.wheel = static_cast<float>(e.wheel.y);
            int x = 0, y = 0;
            // The wheel's position is asked from SDL's current mouse state, in window coordinates
            // like the other pointer events.
            SDL_GetMouseState(&x, &y);
            in.at = {static_cast<float>(x), static_cast<float>(y)};
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            in.kind = e.type == SDL_KEYDOWN ? EditorInput::Kind::KeyDown : EditorInput::Kind::KeyUp;
            // Keys are known by SDL's name in lower case, so "Escape" arrives as "escape".
            in.key = Lower(SDL_GetKeyName(e.key.keysym.sym));
            in.ctrl = (e.key.keysym.mod & KMOD_CTRL) != 0;
            in.shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
            in.alt = (e.key.keysym.mod & KMOD_ALT) != 0;
            // SDL gives an empty name to keys it does not know; those events are dropped.
            return !in.key.empty();
        }
        case SDL_TEXTINPUT:
            // Typed characters come as their own event, apart from the key press, with keyboard
            // layout and shift already applied.
            in.kind = EditorInput::Kind::Text;
            in.text = e.text.text;
            return true;
        default:
            return false;
    }
}

}  // namespace

// Options are refused before any folder or window is made, so a mistyped one leaves nothing
// behind.
int RunEdit(const EditOptions& o) {
    EditorScript script;
    std::string error;
    if (!o.scriptPath.empty() && !script.Load(o.scriptPath, error)) {
        std::fprintf(stderr, "webline edit: %s\n", error.c_str());
        return 2;
    }
    struct Picture {
        double t;
        std::string path;
    };
    std::vector<Picture> pictures;
    for (const std::string& spec : o.screenshots) {
        const size_t colon = spec.find(':');
        char* end = nullptr;
        const double t = colon == std::string::npos ? -1 : std::strtod(spec.c_str(), &end);
        // The number must end exactly at the first colon: "1.5:a.png" gives 1.5 and a.png, while
        // "1.5s:a.png" stops at the s and is refused. Later colons belong to the path.
        if (colon == std::string::npos || end != spec.c_str() + colon || t < 0 || colon + 1 >= spec.size()) {
            std::fprintf(stderr, "webline edit: --screenshot %s: expected T:FILE.png (seconds, a colon, a path)\n",
                         spec.c_str());
            return 2;
        }
        pictures.push_back({t, spec.substr(colon + 1)});
    }
    // Sorted by time so that the loop can walk the pictures with one index and back() is the
    // latest.
    std::sort(pictures.begin(), pictures.end(), [](const Picture& a, const Picture& b) { return a.t < b.t; });
    if (o.offscreen && o.scriptPath.empty() && pictures.empty()) {
        std::fprintf(stderr, "webline edit: --offscreen needs --script or --screenshot (nothing would happen)\n");
        return 2;
    }

    // A scratch folder of its own: the stored data of play in place, the solver's files.
    std::string dataDir = o.dataDir;
    // Only a folder made here is deleted at the end; one given in the options stays.
    bool ownDataDir = false;
    if (dataDir.empty()) {
        // A writable array, because mkdtemp replaces the X's in place.
        char tmpl[] = "/tmp/webline-edit-XXXXXX";
        if (!mkdtemp(tmpl)) {
            std::fprintf(stderr, "webline edit: cannot make a scratch folder in /tmp\n");
            return 1;
        }
        dataDir = tmpl;
        ownDataDir = true;
    }
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    engine::Application::SetDataPath(dataDir + "/editor");
    engine::Application::SetHeadless(true);
    engine::PlayerPrefs::Open(dataDir + "/editor");
    // The editor's canvas makes no sound (play in place brings its own).
    engine::AudioManager::SetBackend(std::make_unique<engine::NullAudioBackend>());
    game::RegisterGame();

    std::unique_ptr<engine::RenderBackend> backend;
    // A non-owning view of the backend, null when offscreen; it is taken before ownership moves
    // into backend.
    engine::WindowRenderBackend* window = nullptr;
    if (o.offscreen) {
        backend = std::make_unique<engine::OffscreenRenderBackend>(o.width, o.height);
    } else {
        auto w = std::make_unique<engine::WindowRenderBackend>("Webline editor", o.width, o.height,
                                                               engine::WindowRenderBackend::Renderer::Software);
        window = w.get();
        backend = std::move(w);
    }
    if (!backend->IsOk()) {
        std::fprintf(stderr, "webline edit: %s\n",
                     o.offscreen ? "the offscreen renderer could not start"
                                 : "no window could be opened (is there a display?); try --offscreen with --script");
        return 1;
    }
    int rc = 0;
    {
        // The editor keeps a reference to the backend, so this scope ends its life before the
        // backend, the preferences and the folder go.
        Editor::Options eo;
        eo.file = o.file;
        eo.dataDir = dataDir;
        eo.selfExe = SelfExe();
        Editor editor(*backend, eo);
        if (!editor.Open(error)) {
            std::fprintf(stderr, "webline edit: %s\n", error.c_str());
            return 2;
        }
        std::vector<EditorInput> inputs;
        if (window) {
            window->onPause = [](bool) {};
            window->onEvent = [&inputs](const SDL_Event& e) {
                EditorInput in;
                if (FromSdl(e, in)) inputs.push_back(std::move(in));
            };
            // SDL sends text events only while text input is on.
            SDL_StartTextInput();
        }
        // A script runs on a fixed 60 Hz clock; a window without one on the wall clock.
        const bool scripted = !o.scriptPath.empty() || o.offscreen;
        constexpr double DT = 1.0 / 60.0;
        double clock = 0;
        size_t next = 0, nextPicture = 0;
        // One frame past the last step or picture: with a script ending at 2.0 and a picture at
        // 3.0, the end is about 3.017.
        const double end = std::max(script.EndTime(), pictures.empty() ? 0.0 : pictures.back().t) + DT;
        auto last = std::chrono::steady_clock::now();
        for (;;) {
            if (window && !window->PumpEvents()) break;
            // An unscripted window never leaves here; only closing it ends the loop.
            if (scripted && next >= script.Steps().size() && nextPicture >= pictures.size() && clock >= end) break;
            if (scripted) {
                // The clock is a sum of rounded sixtieths, so the small tolerance keeps a step
                // from slipping a frame. Several steps due together run in order.
                while (next < script.Steps().size() && script.Steps()[next].t <= clock + 1e-6) {
                    const ScriptStep& s = script.Steps()[next];
                    if (s.wait) {
                        // The solver runs in real time: the script's clock waits for it.
                        if (editor.Solving()) break;
                        ++next;
                        continue;
                    }
                    // A copy, as its position is resolved now, against the current size and view:
                    // 0.5 across a 1280 pixel surface becomes 640.
                    EditorInput in = s.input;
                    if (s.space == ScriptStep::Space::Normalised)
                        in.at = {in.at.x * static_cast<float>(backend->Width()), in.at.y * static_cast<float>(backend->Height())};
                    else if (s.space == ScriptStep::Space::World && editor.Canvas())
                        in.at = editor.WorldToScreen(in.at);
                    else if (s.space == ScriptStep::Space::Palette && !editor.PalettePoint(s.target, in.at)) {
                        std::fprintf(stderr, "webline edit: %s:%d: the palette has no template \"%s\"\n",
                                     o.scriptPath.c_str(), s.line, s.target.c_str());
                        return 2;
                    } else if (s.space == ScriptStep::Space::Field && !editor.FieldPoint(s.target, in.at)) {
                        std::fprintf(stderr, "webline edit: %s:%d: the properties panel shows no field \"%s\"\n",
                                     o.scriptPath.c_str(), s.line, s.target.c_str());
                        return 2;
                    }
                    editor.Handle(in);
                    // A scripted key is released at once, so it is not held over to the next step.
                    if (in.kind == EditorInput::Kind::KeyDown) {
                        EditorInput up = in;
                        up.kind = EditorInput::Kind::KeyUp;
                        editor.Handle(up);
                    }
                    ++next;
                }
            }
            for (const EditorInput& in : inputs) editor.Handle(in);
            inputs.clear();
            // A due wait holds the clock (and the pictures after it) while the solver runs.
            const bool waiting = scripted && next < script.Steps().size() && script.Steps()[next].wait &&
                                 script.Steps()[next].t <= clock + 1e-6 && editor.Solving();
            // Steps due at the same time have already been handled, so a picture at 1.0 follows a
            // click at 1.0.
            while (nextPicture < pictures.size() && pictures[nextPicture].t <= clock + 1e-6 && !waiting) {
                editor.RequestScreenshot(pictures[nextPicture].path);
                ++nextPicture;
            }
            const auto now = std::chrono::steady_clock::now();
            const double real = std::chrono::duration<double>(now - last).count();
            last = now;
            // After a stall the wall clock step is capped: two seconds lost advance the editor by
            // 0.1.
            editor.Frame(scripted ? DT : std::min(real, 0.1));
            // Frame still runs during a wait, but the continue skips the clock's advance; the
            // sleep keeps the loop from spinning.
            if (waiting) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                continue;
            }
            if (scripted) {
                // No sleep here: a scripted run goes as fast as it can draw.
                clock += DT;
            } else {
                // The window is held to 60 frames a second.
                const auto frameEnd = now + std::chrono::microseconds(16667);
                // Counted from before Frame, so drawing time is included: after 5 ms of work about
                // 11.7 ms are slept.
                if (std::chrono::steady_clock::now() < frameEnd) std::this_thread::sleep_until(frameEnd);
            }
        }
        if (editor.ScreenshotsFailed() > 0) {
            std::fprintf(stderr, "webline edit: %d screenshot(s) could not be written\n", editor.ScreenshotsFailed());
            rc = 1;
        }
        if (!editor.Status().empty()) std::printf("webline edit: %s\n", editor.Status().c_str());
        // A run without a window says what its checks panel listed, for scripts and tests to read.
        if (o.offscreen) {
            std::printf("webline edit: checks: %zu\n", editor.Checks().size());
            for (const game::editor::LiveCheck& c : editor.Checks())
                std::printf("webline edit: check: %s\n", c.label.c_str());
        }
    }
    backend.reset();
    // Closed before the folder that holds the stored data is removed.
    engine::PlayerPrefs::Close();
    // The error code overload does not throw on a filesystem error, and a failed removal leaves
    // the result unchanged.
    if (ownDataDir) fs::remove_all(dataDir, ec);
    return rc;
}

}  // namespace app::editor
