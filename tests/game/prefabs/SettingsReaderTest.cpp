/*
 * Checks how typed settings reads treat good, missing and malformed JSON. A table drives most of
 * it: each row is written to a temporary settings file, read back through the section a.b, and
 * compared as text together with the warning it logged. The remaining tests cover sections that
 * are not objects and files that cannot be read. Throughout, a bad value costs only itself: the
 * caller's default comes back and reading goes on.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "game/common/LayerGame.h"
#include "game/prefabs/SettingsFile.h"
#include "support/ScopedSettings.h"

namespace {

using game::SettingsFile;
using game::SettingsNode;

// Relative to the directory that ScopedSettings supplies; the full path, directory included,
// starts each warning.
constexpr const char* FILE_NAME = "settings/reader.json";

// One read and its outcome. The reader turns its result into text, so numbers, flags, vectors,
// colours and layer masks fit in the same table.
struct Case {
    const char* name;
    const char* value;  // JSON written at "a.b.v"; null leaves the field out
    std::function<std::string(const SettingsNode&)> read;
    std::string expected;
    const char* warning;  // after "<file>: a.b.v: expected ", or null for none
};

std::string Show(engine::Vec3 v) {
    return fmt::format("{} {} {}", v.x, v.y, v.z);
}

// The defaults differ from what the JSON would give, so a fallback cannot pass for a successful
// read. For example, 16744448 equals 0xff8000, yet as a plain number it is refused and 123456
// comes back. Likewise 3000000000 is refused because it exceeds the 32-bit integer limit of
// 2147483647, and one unknown layer name drops the whole list, giving 0 and not the bit for
// Default.
const Case CASES[] = {
    {"number", "1.5", [](const SettingsNode& n) { return fmt::format("{}", n.Number("v", 7)); }, "1.5",
     nullptr},
    {"missing number", nullptr, [](const SettingsNode& n) { return fmt::format("{}", n.Number("v", 7)); },
     "7", nullptr},
    {"number as text", "\"fast\"", [](const SettingsNode& n) { return fmt::format("{}", n.Number("v", 7)); },
     "7", "a number"},
    {"number out of range", "1e9", [](const SettingsNode& n) { return fmt::format("{}", n.Number("v", 7)); },
     "7", "a number"},
    {"integer", "3", [](const SettingsNode& n) { return fmt::format("{}", n.Integer("v", 7)); }, "3",
     nullptr},
    {"integer with a fraction", "2.5",
     [](const SettingsNode& n) { return fmt::format("{}", n.Integer("v", 7)); }, "7", "an integer"},
    {"integer too large", "3000000000",
     [](const SettingsNode& n) { return fmt::format("{}", n.Integer("v", 7)); }, "7", "an integer"},
    {"count in range", "64",
     [](const SettingsNode& n) { return fmt::format("{}", n.Integer("v", 3, 1, 64)); }, "64", nullptr},
    {"count out of range", "0",
     [](const SettingsNode& n) { return fmt::format("{}", n.Integer("v", 3, 1, 64)); }, "3",
     "a whole number from 1 to 64"},
    {"bool", "true", [](const SettingsNode& n) { return fmt::format("{}", n.Bool("v", false)); }, "true",
     nullptr},
    {"bool as a number", "1", [](const SettingsNode& n) { return fmt::format("{}", n.Bool("v", false)); },
     "false", "true or false"},
    {"string", "\"Left\"", [](const SettingsNode& n) { return n.String("v", "Right"); }, "Left", nullptr},
    {"string as a number", "3", [](const SettingsNode& n) { return n.String("v", "Right"); }, "Right",
     "a string"},
    {"vector", "[1, 2, 3]",
     [](const SettingsNode& n) {
         return Show(n.Vector("v", {7, 8, 9}));
     },
     "1 2 3", nullptr},
    {"vector without z keeps the default's", "[1, 2]",
     [](const SettingsNode& n) {
         // Two numbers are a valid vector: x and y come from the file, z stays 9 from the default,
         // and nothing is logged.
         return Show(n.Vector("v", {7, 8, 9}));
     },
     "1 2 9", nullptr},
    {"vector of one", "[1]",
     [](const SettingsNode& n) {
         // A wrong length rejects the vector as a whole: the result is 7 8 9, not a mix such as 1
         // 8 9.
         return Show(n.Vector("v", {7, 8, 9}));
     },
     "7 8 9", "[x, y] or [x, y, z]"},
    {"vector of four", "[1, 2, 3, 4]",
     [](const SettingsNode& n) {
         return Show(n.Vector("v", {7, 8, 9}));
     },
     "7 8 9", "[x, y] or [x, y, z]"},
    {"vector with text", "[1, \"2\"]",
     [](const SettingsNode& n) {
         return Show(n.Vector("v", {7, 8, 9}));
     },
     "7 8 9", "[x, y] or [x, y, z]"},
    {"vector as an object", "{\"x\": 1}",
     [](const SettingsNode& n) {
         return Show(n.Vector("v", {7, 8, 9}));
     },
     "7 8 9", "[x, y] or [x, y, z]"},
    {"plane vector of three", "[1, 2, 3]",
     [](const SettingsNode& n) {
         // A third number is accepted and dropped without a warning, so a plane vector can read a
         // field written with three.
         const engine::Vec2 v = n.Vector2("v", {7, 8});
         return fmt::format("{} {}", v.x, v.y);
     },
     "1 2", nullptr},
    {"colour", "\"#ff8000\"",
     [](const SettingsNode& n) { return fmt::format("{:06x}", n.Rgb("v", 0x123456)); }, "ff8000", nullptr},
    {"colour without #", "\"FF8000\"",
     [](const SettingsNode& n) { return fmt::format("{:06x}", n.Rgb("v", 0x123456)); }, "ff8000", nullptr},
    {"colour too short", "\"#ff80\"",
     [](const SettingsNode& n) { return fmt::format("{:06x}", n.Rgb("v", 0x123456)); }, "123456",
     "a colour \"#rrggbb\""},
    {"colour as a number", "16744448",
     [](const SettingsNode& n) { return fmt::format("{:06x}", n.Rgb("v", 0x123456)); }, "123456",
     "a colour \"#rrggbb\""},
    {"layers", "[\"Default\", \"Enemy\"]",
     [](const SettingsNode& n) { return fmt::format("{}", n.Layers("v", 0)); },
     fmt::format("{}", 1 | (1 << game::LayerGame::ENEMY_LAYER)), nullptr},
    {"unknown layer", "[\"Default\", \"Nowhere\"]",
     [](const SettingsNode& n) { return fmt::format("{}", n.Layers("v", 0)); }, "0",
     "a list of layer names, and \"Nowhere\" is none"},
    {"layers as text", "\"Default\"",
     [](const SettingsNode& n) { return fmt::format("{}", n.Layers("v", 0)); }, "0", "a list of layer names"},
};

TEST(SettingsReader, TypedReadsKeepTheDefaultAndWarnOnceWithFileAndFieldPath) {
    // Layer names are looked up by the layer rows, so they must be registered before the table
    // runs.
    game::LayerGame::RegisterLayers();
    for (const Case& c : CASES) {
        // Doubled braces are literal ones in a format string, so the value 1.5 gives {"a": {"b":
        // {"v": 1.5}}}. A null value leaves b empty, which tests a missing field rather than a
        // JSON null.
        const std::string text = c.value ? fmt::format(R"({{"a": {{"b": {{"v": {}}}}}}})", c.value)
                                         : std::string(R"({"a": {"b": {}}})");
        // Must come before SettingsFile: it puts the file in place and collects the warnings. A
        // fresh one for each row keeps warnings from spilling into the next.
        testing_support::ScopedSettings scoped(FILE_NAME, text, nullptr);
        SettingsFile file(FILE_NAME);
        const std::string got = c.read(file.Section("a").Section("b"));
        EXPECT_EQ(got, c.expected) << c.name;
        if (!c.warning) {
            // Calling front() on an empty list would be invalid, but the streamed message is
            // evaluated only when the expectation fails, and then the list has an entry.
            EXPECT_TRUE(scoped.logged.empty()) << c.name << ": " << scoped.logged.front();
            continue;
        }
        ASSERT_EQ(scoped.logged.size(), 1u) << c.name;
        // The whole line is compared, so a changed path, field name or wording fails here. A
        // number given as text must end in "settings/reader.json: a.b.v: expected a number".
        EXPECT_EQ(scoped.logged[0], scoped.Dir() + "/" + FILE_NAME + ": a.b.v: expected " + c.warning)
            << c.name;
    }
}

TEST(SettingsReader, ASectionThatIsNotAnObjectIsNamedAndReadsAsEmpty) {
    testing_support::ScopedSettings scoped(FILE_NAME, R"({"a": {"b": [1, 2]}, "list": [{"v": 1}, 5]})",
                                           nullptr);
    SettingsFile file(FILE_NAME);
    EXPECT_EQ(file.Section("a").Section("b").Number("v", 4), 4);
    // Missing sections can be chained and stay silent; only a section that is present with the
    // wrong type is logged. That is why the total below is two.
    EXPECT_EQ(file.Section("missing").Section("deeper").Number("v", 4), 4);
    EXPECT_EQ(file.Root().Item("list", 0).Number("v", 4), 1);
    // Items count from zero, so this is the bare 5, reported as list[1].
    EXPECT_EQ(file.Root().Item("list", 1).Number("v", 4), 4);
    ASSERT_EQ(scoped.logged.size(), 2u);
    EXPECT_EQ(scoped.Count("a.b: expected an object"), 1);
    EXPECT_EQ(scoped.Count("list[1]: expected an object"), 1);
}

TEST(SettingsReader, AMissingOrBrokenFileReadsAsEmpty) {
    testing_support::ScopedSettings scoped(FILE_NAME, "{not json", nullptr);
    SettingsFile broken(FILE_NAME);
    EXPECT_EQ(broken.Section("a").Integer("v", 5), 5);
    // This name was never written, so it covers a file that does not exist, next to the one above
    // that exists but does not parse.
    SettingsFile missing("settings/none.json");
    EXPECT_EQ(missing.Section("a").Integer("v", 5), 5);
}

}  // namespace
