#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A private folder for targets whose reader takes a path; made once per process.
const std::string& ScratchDir();
// Writes the bytes to `relative` under ScratchDir() and returns the full path.
std::string WriteScratch(const std::string& relative, std::string_view bytes);
// Keeps the engine log quiet: every bad input logs, and libFuzzer's output is what matters.
void QuietLog();

}  // namespace fuzz
