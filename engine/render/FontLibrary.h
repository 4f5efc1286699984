#pragma once
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/math/Vec2.h"

typedef struct _TTF_Font TTF_Font;
struct SDL_Surface;

namespace engine {

// The UI font (CJK-capable) opened at the pixel sizes asked for. Finds the font at known paths or
// through fontconfig; text measuring and rasterising go through here.
class FontLibrary {
  public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // An explicit font file wins over the search; an empty path means search.
    bool Open(const std::string& path = {});
    bool IsOpen() const { return !path_.empty(); }
    const std::string& Path() const { return path_; }

    // Width and line height in pixels; a rough estimate when no font could be opened.
    Vec2 Measure(std::string_view utf8, int sizePx);
    // A new ARGB surface the caller frees, or null for empty text or no font.
    SDL_Surface* Rasterize(std::string_view utf8, int sizePx, uint8_t r, uint8_t g, uint8_t b, uint8_t a);

    // The first usable CJK font file on this machine, or empty.
    static std::string FindDefaultFont();

  private:
    TTF_Font* FontAt(int sizePx);
    const char* Terminated(std::string_view s);

    std::string path_;
    std::unordered_map<int, TTF_Font*> fonts_;
    std::string scratch_;  // reused so measuring allocates nothing once warmed up
    bool ttfInit_ = false;
};

}  // namespace engine
