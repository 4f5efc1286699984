/*
 * Answers questions about the machine from uname, the kernel's DMI files, the locale variables and
 * SDL. Answers are read afresh at each call; the only state kept is the screen size override.
 * Where a source fails, each query falls back to a fixed value, which is empty for osVersion.
 */
#include "engine/platform/DeviceInfo.h"

#include <SDL.h>
#include <sys/utsname.h>

#include <cctype>
#include <cstdlib>
#include <fstream>

namespace engine {
namespace {

constexpr DeviceInfo::ScreenSize REFERENCE_SIZE{1080, 1920};

std::optional<DeviceInfo::ScreenSize>& Override() {
    static std::optional<DeviceInfo::ScreenSize> size;
    return size;
}

std::string Trim(std::string s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    size_t start = 0;
    while (start < s.size() && std::isspace(static_cast<unsigned char>(s[start]))) ++start;
    return s.substr(start);
}

// A file that is missing or unreadable gives an empty string, which is what model() tests for.
std::string ReadLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return Trim(line);
}

}  // namespace

std::string DeviceInfo::osName() {
    utsname u{};
    return uname(&u) == 0 ? std::string(u.sysname) : std::string("Linux");
}

std::string DeviceInfo::osVersion() {
    utsname u{};
    return uname(&u) == 0 ? std::string(u.release) : std::string();
}

std::string DeviceInfo::model() {
    std::string vendor = ReadLine("/sys/devices/virtual/dmi/id/sys_vendor");
    std::string product = ReadLine("/sys/devices/virtual/dmi/id/product_name");
    // Avoids naming the maker twice: with vendor "Maker", "Maker Book" stays as it is, while
    // "Book" becomes "Maker Book".
    if (!product.empty())
        return vendor.empty() || product.starts_with(vendor) ? product : vendor + " " + product;
    utsname u{};
    return uname(&u) == 0 ? std::string(u.machine) : std::string("unknown");
}

std::string DeviceInfo::language() {
    // The same order the C library uses for message catalogues.
    for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        if (!value || !*value) continue;
        std::string code;
        // Stops at the first character that is not a letter, so "de_DE.UTF-8" gives "de" and a
        // list such as "fr:en" gives its first entry.
        for (const char* c = value; *c && std::isalpha(static_cast<unsigned char>(*c)); ++c)
            code += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
        if (code == "c" || code == "posix") return "en";
        // A code of any other length is not accepted, and the next variable is tried.
        if (code.size() >= 2 && code.size() <= 3) return code;
    }
    return "en";
}

DeviceInfo::ScreenSize DeviceInfo::screenSize() {
    if (Override()) return *Override();
    SDL_DisplayMode mode{};
    // SDL is asked only once its video part is running, and a mode with a zero side is rejected so
    // that layout code does not get an empty screen.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.w > 0 &&
        mode.h > 0)
        return {mode.w, mode.h};
    return REFERENCE_SIZE;
}

void DeviceInfo::SetScreenSizeOverride(std::optional<ScreenSize> size) {
    Override() = size;
}

}  // namespace engine
