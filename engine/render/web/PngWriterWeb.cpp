#include "engine/core/Log.h"
#include "engine/render/PngWriter.h"

// The browser build takes its pictures through the page (the test driver screenshots the canvas).
namespace engine {

bool PngWriter::Write(const std::string& path, int, int, const uint8_t*, int) {
    Log::Warning("PngWriter: " + path + ": pictures are not written in the web build");
    return false;
}

}  // namespace engine
