#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// The project's 32 named layers. "Default" is layer 0, "Ignore Raycast" layer 2 (left out of the
// default query mask), "UI" layer 5; the game registers its own names at start-up.
class LayerMask {
  public:
    static constexpr int LAYER_COUNT = 32;
    static constexpr int DEFAULT = 0;
    static constexpr int IGNORE_RAYCAST = 2;
    static constexpr int FIRST_USER_LAYER = 6;

    // Names `layer` (or, with -1, the first free user layer). Returns the layer, or -1 when the
    // table is full, the index is out of range or the name is empty. Registering a known name
    // returns its layer.
    static int Register(std::string_view name, int layer = -1);
    static int NameToLayer(std::string_view name);   // -1 when unknown
    static std::string_view LayerToName(int layer);  // empty when unnamed
    // Bits of every named layer; unknown names are skipped with a warning.
    static int GetMask(std::initializer_list<std::string_view> names);
    template <typename... Names>
    static int GetMask(Names... names) {
        return GetMask({std::string_view(names)...});
    }
    // Back to the built-in table (tests).
    static void ResetToDefaults();
};

}  // namespace engine
