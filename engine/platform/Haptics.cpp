/*
 * Turns a preset name into a rumble on a game controller and keeps a bounded record of the
 * requests. Play looks the name up in a fixed table, lets Rumble try the connected controllers in
 * order, and stores the outcome. TakeRecorded hands the record over and leaves it empty.
 */
#include "engine/platform/Haptics.h"

#include <SDL.h>
#include <fmt/format.h>

#include <array>
#include <cstdint>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct Preset {
    const char* name;
    uint16_t lowMotor;   // the heavy, slow motor
    uint16_t highMotor;  // the light, fast one
    uint32_t ms;
};

// Taps are short and mostly on the light motor; impacts grow heavier and longer.
constexpr std::array<Preset, 9> PRESETS = {{
    {"selection", 0x0000, 0x3000, 15},
    {"success", 0x2000, 0x8000, 60},
    {"warning", 0x4000, 0x8000, 80},
    {"failure", 0x8000, 0xA000, 120},
    {"light_impact", 0x1000, 0x6000, 25},
    {"medium_impact", 0x4000, 0x9000, 40},
    {"heavy_impact", 0xA000, 0xC000, 60},
    {"soft_impact", 0x3000, 0x2000, 45},
    {"rigid_impact", 0x2000, 0xFFFF, 20},
}};

constexpr size_t MAX_RECORDED = 256;

std::vector<Haptics::Request>& Recorded_() {
    static std::vector<Haptics::Request> recorded;
    return recorded;
}

// The match is exact, including case. The pointer leads into the constant table, so it stays valid
// for the whole run.
const Preset* Find(std::string_view name) {
    for (const Preset& p : PRESETS)
        if (name == p.name) return &p;
    return nullptr;
}

bool Rumble(const Preset& p) {
    // Without the controller subsystem there is nothing to ask; Play still records the request,
    // with rumbled false.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return false;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        // Opened controllers are ref-counted by SDL; this one stays open for later requests.
        SDL_GameController* pad = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
        // Opens the controller only when it is not open yet; opening it at every request would
        // raise its reference count each time.
        if (!pad) pad = SDL_GameControllerOpen(i);
        // A controller that cannot rumble, or fails to, does not end the search: the next one is
        // tried.
        if (pad && SDL_GameControllerHasRumble(pad) &&
            SDL_GameControllerRumble(pad, p.lowMotor, p.highMotor, p.ms) == 0)
            return true;
    }
    return false;
}

}  // namespace

bool Haptics::Play(std::string_view preset) {
    const Preset* p = Find(preset);
    if (!p) {
        Log::Warning(fmt::format("WARNING: Haptics: no preset named \"{}\"", preset));
        return false;
    }
    auto& recorded = Recorded_();
    // Room is made before adding, so the list stays within its limit.
    if (recorded.size() >= MAX_RECORDED) recorded.erase(recorded.begin());
    // The result of Rumble goes only into the record. Play returns true for a known preset even
    // when no device played it.
    recorded.push_back({p->name, Rumble(*p)});
    return true;
}

bool Haptics::IsPreset(std::string_view preset) {
    return Find(preset) != nullptr;
}

const std::vector<std::string>& Haptics::PresetNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Preset& p : PRESETS) out.emplace_back(p.name);
        return out;
    }();
    return names;
}

std::vector<Haptics::Request> Haptics::TakeRecorded() {
    std::vector<Request> out;
    // Swapping with an empty vector hands over the entries without copying them and clears the
    // shared list in one step.
    out.swap(Recorded_());
    return out;
}

// This is the live list: later calls to Play and TakeRecorded change it under the caller.
const std::vector<Haptics::Request>& Haptics::Recorded() {
    return Recorded_();
}

}  // namespace engine
