/*
 * Gives the editor tests a document and a JSON room to load into it. A test builds text with Room,
 * hands it to Open and then works on doc, reading objects back through Obj.
 */
#pragma once
#include <string>

#include "game/editor/LevelDocument.h"
#include "support/GameFixture.h"

namespace editor_test {

// The game's templates registered (so overrides are checked by their factories), and a document.
class EditorTest : public testing_support::GameFixture {
  protected:
    game::editor::LevelDocument doc;

    // A small room: floor at y = 0, walls at x = ±5.5, the hero at the left.
    static std::string Room(const std::string& objects = "", const std::string& extraGeometry = "") {
        // The four boxes are geometry 0 to 3: floor, left wall, right wall, ceiling. extraGeometry
        // must begin with a comma, and its first piece is geometry 4.
        return "{\n"
               "  \"version\": 1,\n"
               "  \"name\": \"Room\",\n"
               "  \"hero\": {\"position\": [-4, 0.5, 0]},\n"
               "  \"camera\": {\"minPos\": [0, 0, 0], \"maxPos\": [0, 4, 0]},\n"
               "  \"geometry\": [\n"
               "    {\"type\": \"box\", \"position\": [0, -3], \"size\": [11.5, 6], \"palette\": "
               "\"ground\"},\n"
               "    {\"type\": \"box\", \"position\": [-5.5, 5], \"size\": [0.5, 22], \"palette\": "
               "\"wall\"},\n"
               "    {\"type\": \"box\", \"position\": [5.5, 5], \"size\": [0.5, 22], \"palette\": "
               "\"wall\"},\n"
               "    {\"type\": \"box\", \"position\": [0, 12.5], \"size\": [11.5, 3], \"palette\": "
               "\"ceiling\"}" +
               extraGeometry +
               "\n  ],\n"
               "  \"objects\": [" +
               (objects.empty() ? "]\n" : "\n" + objects + "\n  ]\n") + "}\n";
    }
    // A failed ASSERT returns from this helper only; the test itself goes on.
    void Open(const std::string& text) {
        std::string error;
        ASSERT_TRUE(doc.Load(text, "room.json", error)) << error;
    }
    // i must name an object that exists, as the const operator[] does not check it.
    const nlohmann::ordered_json& Obj(int i) const { return doc.Json()["objects"][static_cast<size_t>(i)]; }
};

}  // namespace editor_test
