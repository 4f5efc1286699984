#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace game::editor {

// The level files' own layout: a two-space indented top level, "geometry" and "objects" with one
// piece per line, everything else on one line with ", " and ": " between items; keys in tree order.
class LevelText {
  public:
    static std::string Write(const nlohmann::ordered_json& level);
    static std::string Inline(const nlohmann::ordered_json& value);
};

}  // namespace game::editor
