/*
 * Keeps one process-wide table of 32 layer names and turns names into indices and bit masks. An
 * empty string marks a free slot, which is why empty names are refused and never matched. Lookups
 * scan the table in index order, and Register uses the same lookup to keep a name from taking two
 * slots.
 */
#include "engine/physics/LayerMask.h"

#include <array>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::array<std::string, LayerMask::LAYER_COUNT>& Names() {
    // Built on first call, so code running during static initialisation can already register
    // layers.
    static std::array<std::string, LayerMask::LAYER_COUNT> names = [] {
        std::array<std::string, LayerMask::LAYER_COUNT> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}

}  // namespace

int LayerMask::Register(std::string_view name, int layer) {
    if (name.empty()) {
        Log::Error("LayerMask::Register: empty layer name");
        return -1;
    }
    // A known name wins over the requested index: asking for "UI" at 9 warns and returns 5.
    if (int known = NameToLayer(name); known >= 0) {
        if (layer >= 0 && layer != known)
            Log::Warning(std::string("LayerMask::Register: \"") + std::string(name) + "\" is already layer " +
                         std::to_string(known));
        return known;
    }
    auto& names = Names();
    if (layer < 0) {
        // Slot 3 is unnamed too but lies below the user range, so it is given out only when asked
        // for by index.
        for (int i = FIRST_USER_LAYER; i < LAYER_COUNT; ++i)
            if (names[static_cast<size_t>(i)].empty()) {
                layer = i;
                break;
            }
        if (layer < 0) {
            Log::Error(std::string("LayerMask::Register: no free layer for \"") + std::string(name) + "\"");
            return -1;
        }
    }
    if (layer >= LAYER_COUNT) {
        Log::Error(std::string("LayerMask::Register: layer ") + std::to_string(layer) + " for \"" +
                   std::string(name) + "\" is out of range 0-31");
        return -1;
    }
    if (!names[static_cast<size_t>(layer)].empty())
        Log::Warning(std::string("LayerMask::Register: layer ") + std::to_string(layer) + " renamed from \"" +
                     names[static_cast<size_t>(layer)] + "\" to \"" + std::string(name) + "\"");
    names[static_cast<size_t>(layer)] = std::string(name);
    return layer;
}

int LayerMask::NameToLayer(std::string_view name) {
    const auto& names = Names();
    for (int i = 0; i < LAYER_COUNT; ++i)
        if (!name.empty() && names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

// The view points into the table, so renaming the layer or resetting the table invalidates it.
std::string_view LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= LAYER_COUNT) return {};
    return Names()[static_cast<size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (std::string_view n : names) {
        int l = NameToLayer(n);
        if (l < 0) {
            Log::Warning(std::string("LayerMask::GetMask: unknown layer \"") + std::string(n) + "\"");
            continue;
        }
        // "Default" and "UI" give 1 | 32 = 33. The shift is unsigned because layer 31 uses the top
        // bit.
        mask |= 1u << l;
    }
    return static_cast<int>(mask);
}

void LayerMask::ResetToDefaults() {
    auto& names = Names();
    for (auto& n : names) n.clear();
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
}

}  // namespace engine
