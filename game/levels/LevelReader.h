#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "game/levels/LevelFile.h"

namespace game {

// Reads and validates level files. Errors name the file and the field:
//   content/levels/level12.json: objects[3].position: expected an array of 2 or 3 numbers
class LevelReader {
  public:
    static bool ReadFile(const std::string& path, const std::string& source, LevelFile& out,
                         std::string& error);
    static bool Parse(std::string_view text, const std::string& source, LevelFile& out, std::string& error);
    static bool FromJson(const nlohmann::json& doc, const std::string& source, LevelFile& out,
                         std::string& error);

    // Every placed object names a registered template (checked on the main thread, where templates live).
    using TemplateExists = bool (*)(std::string_view name);
    static bool CheckTemplates(const LevelFile& level, TemplateExists exists, std::string& error);

    // Palette names a shape may use instead of a colour.
    static bool PaletteColor(std::string_view name, uint32_t& rgb);
};

}  // namespace game
