#pragma once
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace game {

// One level as read from content/levels/*.json (format version 1), already validated.
struct LevelFile {
    static constexpr int VERSION = 1;
    // The look of the level's backdrop and surfaces; the first is used when a file names none.
    static constexpr std::string_view THEMES[] = {"rooftops", "warehouse", "laboratory", "sewer"};

    // Limits that keep a bad file from stalling or exhausting the game (content/levels/README.md
    // gives the reasons); hand-made levels stay far below them.
    static constexpr size_t MAX_FILE_BYTES = 4 << 20;
    static constexpr int MAX_DEPTH = 32;  // nesting of arrays and objects anywhere in the file
    static constexpr size_t MAX_OBJECTS = 128;
    static constexpr size_t MAX_SHAPES = 512;
    static constexpr size_t MAX_POLYGON_POINTS = 64;
    static constexpr float MAX_COORD = 10000;    // metres from the origin, any position or point
    static constexpr float MAX_SIZE = 1000;      // metres, a box's width or height
    static constexpr float MAX_DEPTH_M = 100;    // metres, a slab's drawn depth
    static constexpr float MAX_ROTATION = 3600;  // degrees either way

    enum class ShapeKind { Box, Polygon };
    // Static geometry: becomes a static collider and a drawn slab.
    struct Shape {
        ShapeKind kind = ShapeKind::Box;
        engine::Vec2 position;
        float rotation = 0;                // degrees about z
        engine::Vec2 size{1, 1};           // box only
        std::vector<engine::Vec2> points;  // polygon only, local to position
        std::string tag = "Ground";
        int layer = 0;
        uint32_t color = 0x6b6f7a;  // 0xRRGGBB, from "color" or a "palette" name
        std::string palette;        // the "palette" name, when one was given (the theme draws by it)
        float depth = 2;
    };
    // A placed object: a template by name with the overrides its factory reads.
    struct Object {
        std::string templateName;
        engine::Vec3 position;
        engine::Vec3 rotation;                            // Euler degrees
        std::shared_ptr<const nlohmann::json> overrides;  // always an object, possibly empty
    };

    std::string source;  // "content/levels/level12.json", for messages
    int version = VERSION;
    std::string name;
    std::string theme = "rooftops";
    engine::Vec3 heroPosition;
    engine::Vec3 heroRotation{0, 90, 0};
    engine::Vec3 cameraMinPos, cameraMaxPos;
    std::vector<Shape> geometry;
    std::vector<Object> objects;
};

}  // namespace game
