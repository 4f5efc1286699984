#pragma once
// A generated room for scaling measurements: `enemies` standing sword enemies, each on its own
// shelf, ten to a row, rows stacked upwards; the hero starts on the floor below them. Built in code
// and served through LevelCatalog::SetOverrideLevel, so it may be larger than a level file may be.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/levels/LevelFile.h"
#include "game/levels/LevelReader.h"

namespace bench {

inline std::shared_ptr<game::LevelFile> ShelfRoom(int enemies) {
    constexpr int PER_ROW = 10;
    constexpr float SPACING_X = 3.0f, SPACING_Y = 3.0f;
    const int rows = (enemies + PER_ROW - 1) / PER_ROW;
    const float width = PER_ROW * SPACING_X + 4.0f;
    const float top = 4.0f + static_cast<float>(rows) * SPACING_Y + 4.0f;
    auto room = std::make_shared<game::LevelFile>();
    room->source = "shelves" + std::to_string(enemies);
    room->name = "Shelves " + std::to_string(enemies);
    room->heroPosition = {0, 0.5f, 0};
    room->heroRotation = {0, 90, 0};
    room->cameraMinPos = {0, 0, 0};
    room->cameraMaxPos = {0, top, 0};
    auto box = [&](engine::Vec2 position, engine::Vec2 size, const char* palette) {
        game::LevelFile::Shape s;
        s.position = position;
        s.size = size;
        s.palette = palette;
        game::LevelReader::PaletteColor(palette, s.color);
        room->geometry.push_back(std::move(s));
    };
    box({0, -0.5f}, {width, 1}, "ground");
    box({-width * 0.5f, top * 0.5f}, {0.5f, top}, "wall");
    box({width * 0.5f, top * 0.5f}, {0.5f, top}, "wall");
    const auto left = std::make_shared<const nlohmann::json>(nlohmann::json{{"direction", "Left"}});
    const auto right = std::make_shared<const nlohmann::json>(nlohmann::json{{"direction", "Right"}});
    for (int i = 0; i < enemies; ++i) {
        const float x = (static_cast<float>(i % PER_ROW) - (PER_ROW - 1) * 0.5f) * SPACING_X;
        const float y = 4.0f + static_cast<float>(i / PER_ROW) * SPACING_Y;
        box({x, y - 0.2f}, {2, 0.4f}, "platform");
        game::LevelFile::Object o;
        o.templateName = "Enemies/SwordNormalEnemy";
        o.position = {x, y, 0};
        o.overrides = i % 2 ? left : right;
        room->objects.push_back(std::move(o));
    }
    return room;
}

}  // namespace bench
