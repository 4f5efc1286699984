/*
 * Finds one font file, opens it with SDL_ttf at the pixel sizes asked for, and measures or
 * rasterises text with the result. Open must succeed first: it sets path_, which FontAt uses to
 * open and cache further sizes. Without a font Measure falls back to an estimate, while Rasterize
 * returns null. The cache owns the font handles, which are closed by the destructor or by the next
 * successful Open.
 */
#include "engine/render/FontLibrary.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr int MIN_SIZE = 4;
constexpr int MAX_SIZE = 400;

// The error_code overload reports a path that cannot be examined as false rather than throwing.
bool IsFile(const std::string& p) {
    std::error_code ec;
    return !p.empty() && std::filesystem::is_regular_file(p, ec);
}

// Asks fontconfig for a font covering Chinese. The command line is fixed text: nothing from
// outside reaches the shell.
std::string AskFontconfig() {
    FILE* pipe = popen("fc-match -f '%{file}' 'WenQuanYi Micro Hei:lang=zh-cn' 2>/dev/null", "r");
    if (!pipe) return {};
    char buf[1024];
    // Reads one byte less than the buffer holds, leaving room for the terminator written below.
    size_t n = fread(buf, 1, sizeof(buf) - 1, pipe);
    pclose(pipe);
    buf[n] = 0;
    return std::string(buf);
}
}  // namespace

FontLibrary::FontLibrary() {
    ttfInit_ = TTF_Init() == 0;
    if (!ttfInit_) Log::Error(std::string("Text: TTF_Init failed: ") + TTF_GetError());
}

FontLibrary::~FontLibrary() {
    // Fonts must be closed before TTF_Quit shuts the library down.
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
    fonts_.clear();
    if (ttfInit_) TTF_Quit();
}

// Tries the environment variable first, then the known paths, and starts the fontconfig process
// only when those fail.
std::string FontLibrary::FindDefaultFont() {
    if (const char* env = std::getenv("WEBLINE_FONT"); env && IsFile(env)) return env;
    static const char* KNOWN[] = {
        "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
        "/usr/share/fonts/wqy-microhei/wqy-microhei.ttc",
        "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
        "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    };
    for (const char* p : KNOWN)
        if (IsFile(p)) return p;
    std::string found = AskFontconfig();
    return IsFile(found) ? found : std::string{};
}

bool FontLibrary::Open(const std::string& path) {
    std::string p = path.empty() ? FindDefaultFont() : path;
    if (!ttfInit_ || !IsFile(p)) {
        Log::Error("Text: no usable font file" + (p.empty() ? std::string{} : " at " + p) +
                   "; install fonts-wqy-microhei");
        return false;
    }
    // The new file is opened before the old fonts are closed, so a failed Open leaves the previous
    // font in use.
    TTF_Font* probe = TTF_OpenFont(p.c_str(), 16);
    if (!probe) {
        Log::Error("Text: cannot open font " + p + ": " + TTF_GetError());
        return false;
    }
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
    fonts_.clear();
    fonts_[16] = probe;
    path_ = p;
    return true;
}

// Sizes are clamped before the lookup, so a request for 1000 shares the entry for 400.
TTF_Font* FontLibrary::FontAt(int sizePx) {
    if (path_.empty()) return nullptr;
    sizePx = std::clamp(sizePx, MIN_SIZE, MAX_SIZE);
    if (auto it = fonts_.find(sizePx); it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(path_.c_str(), sizePx);
    if (!f) {
        Log::Error("Text: cannot open " + path_ + " at size " + std::to_string(sizePx));
        return nullptr;
    }
    fonts_[sizePx] = f;
    return f;
}

// A string_view need not end in a zero byte, which the C strings passed to SDL_ttf require. The
// returned pointer holds only until the next call.
const char* FontLibrary::Terminated(std::string_view s) {
    scratch_.assign(s.data(), s.size());
    return scratch_.c_str();
}

Vec2 FontLibrary::Measure(std::string_view utf8, int sizePx) {
    TTF_Font* f = FontAt(sizePx);
    if (!f) {
        // Counts code points (not bytes) so CJK text is not measured three times too wide.
        int glyphs = 0;
        for (unsigned char c : utf8)
            if ((c & 0xC0) != 0x80) ++glyphs;
        // Two glyphs at 20 px give 24 by 24.
        return {static_cast<float>(glyphs) * static_cast<float>(sizePx) * 0.6f,
                static_cast<float>(sizePx) * 1.2f};
    }
    int w = 0, h = 0;
    if (!utf8.empty()) TTF_SizeUTF8(f, Terminated(utf8), &w, &h);
    // Empty text has no width but still reports the font's line spacing as its height.
    return {static_cast<float>(w), static_cast<float>(utf8.empty() ? TTF_FontLineSkip(f) : h)};
}

SDL_Surface* FontLibrary::Rasterize(std::string_view utf8, int sizePx, uint8_t r, uint8_t g, uint8_t b,
                                    uint8_t a) {
    if (utf8.empty()) return nullptr;
    TTF_Font* f = FontAt(sizePx);
    if (!f) return nullptr;
    SDL_Color c{r, g, b, a};
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, Terminated(utf8), c);
    if (!s) Log::Error(std::string("Text: rendering failed: ") + TTF_GetError());
    return s;
}

}  // namespace engine
