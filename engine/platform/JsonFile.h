#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace engine {

// Reading and writing whole JSON files at the engine boundary: failures become one clear message
// (naming the file, and the byte for a parse error) instead of exceptions.
class JsonFile {
  public:
    // False when the file cannot be read or parsed; `error` (when given) gets the message, which is
    // also logged unless `quietIfMissing` and the file does not exist.
    static bool Read(const std::string& path, nlohmann::json& out, std::string* error = nullptr,
                     bool quietIfMissing = false);
    // Parses text that came from `source` (a file name or an address), for messages.
    static bool Parse(std::string_view text, const std::string& source, nlohmann::json& out,
                      std::string* error = nullptr);
    // Why `text` was refused, for messages: "not valid JSON: number overflow parsing '1e400'", or
    // "not <expected>" when it is JSON of another kind.
    static std::string Why(std::string_view text, const char* expected = "a JSON object");
    // Writes through a temporary file in the same folder and a rename, so a crash leaves either the
    // old file or the new one. indent < 0 writes compactly.
    static bool Write(const std::string& path, const nlohmann::json& value, int indent = -1,
                      std::string* error = nullptr);
    static bool WriteText(const std::string& path, std::string_view text, std::string* error = nullptr);
    static bool ReadText(const std::string& path, std::string& out, std::string* error = nullptr);
};

}  // namespace engine
