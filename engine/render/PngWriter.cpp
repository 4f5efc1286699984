/*
 * Encodes an RGBA pixel buffer as an 8-bit PNG through libpng. Write checks the input, encodes
 * into a temporary file, closes it and renames it onto the target; a failure after that file opens
 * removes it and logs an error.
 */
#include "engine/render/PngWriter.h"

#include <png.h>

#include <cstdio>
#include <filesystem>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Kept apart so no local of the caller lives across libpng's longjmp.
bool Encode(png_structp png, png_infop info, FILE* f, int width, int height, const uint8_t* rgba, int pitch) {
    // libpng reports errors by jumping back here, where setjmp then returns non-zero and Encode
    // gives up. It has to be set before the first call that can fail.
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 3);
    png_write_info(png, info);
    // Stepping by pitch rather than width * 4 skips any padding at the end of a row.
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(rgba + static_cast<ptrdiff_t>(y) * pitch));
    png_write_end(png, nullptr);
    return true;
}

void Fail(const std::string& path, const std::string& why) {
    Log::Error("Screenshot " + path + ": " + why);
}
}  // namespace

bool PngWriter::Write(const std::string& path, int width, int height, const uint8_t* rgba, int pitch) {
    if (width <= 0 || height <= 0 || !rgba) {
        Fail(path, "empty image");
        return false;
    }
    // Written beside the target and renamed, so a reader never sees a partial file.
    std::string tmp = path + ".part";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        Fail(path, "cannot open for writing");
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = png && info && Encode(png, info, f, width, height, rgba, pitch);
    // Runs on success and failure alike, passing null for whatever was not created.
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    // fclose stands first so the file is closed even when encoding failed, and its result counts
    // because buffered data may only be written out here.
    ok = (std::fclose(f) == 0) && ok;
    std::error_code ec;
    if (ok) std::filesystem::rename(tmp, path, ec);
    if (!ok || ec) {
        std::filesystem::remove(tmp, ec);
        Fail(path, "write failed");
        return false;
    }
    return true;
}

}  // namespace engine
