#pragma once
// A generated room for scaling measurements: `enemies` standing sword enemies, each on its own
// shelf, ten to a row, rows stacked upwards; the hero starts on the floor below them.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace bench {

inline std::string WriteShelfRoom(int enemies) {
    constexpr int PER_ROW = 10;
    constexpr float SPACING_X = 3.0f, SPACING_Y = 3.0f;
    const int rows = (enemies + PER_ROW - 1) / PER_ROW;
    const float width = PER_ROW * SPACING_X + 4.0f;
    const float top = 4.0f + static_cast<float>(rows) * SPACING_Y + 4.0f;
    std::string json = "{\"version\": 1, \"name\": \"Shelves " + std::to_string(enemies) +
                       "\", \"hero\": {\"position\": [0, 0.5, 0], \"rotation\": [0, 90, 0]},";
    char buf[512];
    std::snprintf(
        buf, sizeof buf,
        "\"camera\": {\"minPos\": [0, 0, 0], \"maxPos\": [0, %.1f, 0]}, \"geometry\": ["
        "{\"type\": \"box\", \"position\": [0, -0.5], \"size\": [%.1f, 1], \"palette\": \"ground\"},"
        "{\"type\": \"box\", \"position\": [%.1f, %.1f], \"size\": [0.5, %.1f], \"palette\": \"wall\"},"
        "{\"type\": \"box\", \"position\": [%.1f, %.1f], \"size\": [0.5, %.1f], \"palette\": \"wall\"}",
        top, width, -width * 0.5f, top * 0.5f, top, width * 0.5f, top * 0.5f, top);
    json += buf;
    std::string objects;
    for (int i = 0; i < enemies; ++i) {
        const float x = (static_cast<float>(i % PER_ROW) - (PER_ROW - 1) * 0.5f) * SPACING_X;
        const float y = 4.0f + static_cast<float>(i / PER_ROW) * SPACING_Y;
        std::snprintf(
            buf, sizeof buf,
            ",{\"type\": \"box\", \"position\": [%.2f, %.2f], \"size\": [2, 0.4], \"palette\": \"platform\"}",
            x, y - 0.2f);
        json += buf;
        std::snprintf(buf, sizeof buf,
                      "%s{\"template\": \"Enemies/SwordNormalEnemy\", \"position\": [%.2f, %.2f, 0], "
                      "\"overrides\": {\"direction\": \"%s\"}}",
                      i ? "," : "", x, y, i % 2 ? "Left" : "Right");
        objects += buf;
    }
    json += "], \"objects\": [" + objects + "]}";
    const auto path = std::filesystem::temp_directory_path() / ("webline_shelves_" + std::to_string(enemies) +
                                                                "_" + std::to_string(::getpid()) + ".json");
    std::ofstream(path) << json;
    return path.string();
}

}  // namespace bench
