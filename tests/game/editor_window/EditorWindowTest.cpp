/*
 * Runs the executable as a child process and judges it from outside, by its exit status, its
 * output and the files it leaves. An Edit writes a room and a script of timed actions into its own
 * temporary folder and runs the editor in its constructor, so a test body is left with the checks.
 * The editing scripts first place a sword enemy, which becomes objects[1] behind the room's switch
 * at objects[0], and end with ctrl+s, because the checks read the level file. The first test hands
 * the saved level and solution on to the sim, and the last runs the solver without the editor.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "support/TempDir.h"
#include "support/WeblineRun.h"

// The level editor's window driven headless by scripted input (`webline edit --offscreen --script`),
// through the real executable: what it saves is read back by the game and played by the sim.

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::ReadFile;
using testing_support::RunWebline;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

// A small room: the hero on the floor at the left, a switch-and-door high on the left wall.
const char* ROOM = R"({"version": 1, "name": "Editor room",
  "hero": {"position": [-3, 0.5, 0], "rotation": [0, 90, 0]},
  "camera": {"minPos": [0, 6, 0], "maxPos": [0, 6, 0]},
  "geometry": [
    {"type": "box", "position": [0, -0.5], "size": [11.5, 1], "palette": "ground"},
    {"type": "box", "position": [0, 14.5], "size": [11.5, 1], "palette": "ceiling"},
    {"type": "box", "position": [-5.5, 7], "size": [0.5, 16], "palette": "wall"},
    {"type": "box", "position": [5.5, 7], "size": [0.5, 16], "palette": "wall"}
  ],
  "objects": [
    {"template": "Objects/SwitchDoor", "position": [-4, 10, 0]}
  ]
}
)";

// Drags a sword enemy from the palette onto the floor at x = 2.5 (snapped onto the floor's top).
const char* PLACE_SWORD = R"({"t":0.2,"pointer":"down","palette":"Enemies/SwordNormalEnemy"}
{"t":0.3,"pointer":"move","wx":1,"wy":1}
{"t":0.4,"pointer":"move","wx":2.5,"wy":0.2}
{"t":0.5,"pointer":"up","wx":2.5,"wy":0.2}
)";

// One finished editor run with its folder. `tmp` has to stay declared before `level`, which is
// initialised from it, and the files are to be read while the Edit is alive.
struct Edit {
    TempDir tmp;
    std::string level = tmp.File("room.json");
    testing_support::WeblineRun run;

    // `picture`: a screenshot taken at that time, as picture.png in the folder.
    explicit Edit(const std::string& script, double picture = -1, const char* room = ROOM) {
        WriteFile(level, room);
        WriteFile(tmp.File("in.jsonl"), script);
        // The editor gets a data folder of its own inside the temporary one. A negative `picture`
        // leaves the screenshot option out; otherwise the argument is the time and the path, so
        // 1.25 becomes "1.250000:" followed by the path of picture.png.
        run = RunWebline("edit " + level + " --offscreen --data-dir " + tmp.File("scratch") + " --script " +
                         tmp.File("in.jsonl") +
                         (picture >= 0 ? " --screenshot " + std::to_string(picture) + ":" + tmp.File("picture.png") : ""));
    }
    // The size limit rules out an empty or barely started file; it says nothing about what the
    // picture shows.
    bool Pictured() const { return fs::exists(tmp.File("picture.png")) && fs::file_size(tmp.File("picture.png")) > 1000; }
    // Reads the file anew on each call. Text that is not JSON gives a discarded value instead of
    // an exception, so a test can check is_object() and print the file.
    json Saved() const { return json::parse(ReadFile(level), nullptr, false); }
    // A level object without "objects" counts as 0, because the lookup adds a null to the
    // temporary copy.
    size_t Objects() const { return Saved()["objects"].size(); }
};

// Searches a trace with one JSON object per line and stops at the first match. Lines that do not
// parse are skipped, and an empty `action` matches whatever action the line has.
bool TraceHas(const std::string& trace, const std::string& kind, const std::string& name,
              const std::string& action = "") {
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);) {
        const json j = json::parse(line, nullptr, false);
        if (j.is_object() && j.value("kind", "") == kind && j.value("name", "") == name &&
            (action.empty() || j.value("action", "") == action))
            return true;
    }
    return false;
}

}  // namespace

TEST(EditorWindow, PlacesAnEnemyLinksTheDoorSolvesSavesAndTheSavedSolutionWinsInTheSim) {
    // After the placing, the script clicks the switch to select it, presses l and clicks where the
    // door should go. The wait sits between the solve key and the save because the save is to
    // write the found solution too. The picture at 1.25 comes after the save at 1.2.
    Edit e(std::string(PLACE_SWORD) + R"({"t":0.7,"pointer":"down","wx":-4,"wy":10}
{"t":0.75,"pointer":"up","wx":-4,"wy":10}
{"t":0.8,"key":"l"}
{"t":0.9,"pointer":"down","wx":4.5,"wy":11}
{"t":0.95,"pointer":"up","wx":4.5,"wy":11}
{"t":1.0,"key":"s"}
{"t":1.1,"wait":"solve"}
{"t":1.2,"key":"ctrl+s"}
)",
           1.25);
    ASSERT_EQ(e.run.status, 0) << e.run.output;
    EXPECT_TRUE(e.Pictured());
    const json saved = e.Saved();
    ASSERT_TRUE(saved.is_object()) << ReadFile(e.level);
    ASSERT_EQ(saved["objects"].size(), 2u) << saved.dump();
    // The offset is the clicked point minus the switch's position: 4.5 - (-4) = 8.5 and 11 - 10 =
    // 1.
    EXPECT_EQ(saved["objects"][0]["overrides"]["doorOffset"], json::parse("[8.5, 1]")) << saved.dump();
    const json& sword = saved["objects"][1];
    EXPECT_EQ(sword["template"], "Enemies/SwordNormalEnemy");
    // It was dropped at y = 0.2. The floor box is centred at -0.5 and is 1 high, so its top is at
    // 0.
    EXPECT_EQ(sword["position"], json::parse("[2.5, 0, 0]")) << "placed where dropped, snapped onto the floor";
    // The hero starts at x = -3 and the sword stands at 2.5, so the hero is to its left.
    EXPECT_EQ(sword["overrides"]["direction"], "Left") << "a placed enemy faces the hero's start";

    // The solution the solve key found was saved next to the level, and it wins the saved level.
    const std::string solution = e.tmp.File("solutions/room.jsonl");
    ASSERT_TRUE(fs::exists(solution)) << e.run.output;
    // The sim gets a different data folder from the editor's, so the level and the solution are
    // what carries over between the two runs.
    const auto sim = RunWebline("sim --data-dir " + e.tmp.File("data") + " --level " + e.level +
                                " --set CountTutorialFinish=3 --set 关卡=1 --seconds 20 --script " + solution +
                                " --trace " + e.tmp.File("trace.jsonl"));
    ASSERT_EQ(sim.status, 0) << sim.output;
    const std::string trace = ReadFile(e.tmp.File("trace.jsonl"));
    EXPECT_TRUE(TraceHas(trace, "screen", "PopupWin", "show")) << ReadFile(solution);
    // An empty trace would pass this check as well, so it means something only together with the
    // win above.
    EXPECT_FALSE(TraceHas(trace, "event", "PlayerDied")) << ReadFile(solution);
}

TEST(EditorWindow, EditsGoThroughOneHistory) {
    struct Case {
        const char* what;
        const char* keys;  // after placing the sword
        // Expected number of objects in the saved file. The room starts with 1 and the placed
        // sword makes 2.
        size_t objects;
    };
    const Case cases[] = {
        {"undo takes the placing back", R"({"t":0.6,"key":"ctrl+z"})", 1},
        {"redo puts it back", R"({"t":0.6,"key":"ctrl+z"}
{"t":0.65,"key":"ctrl+y"})", 2},
        {"ctrl+shift+z redoes too", R"({"t":0.6,"key":"ctrl+z"}
{"t":0.65,"key":"ctrl+shift+z"})", 2},
        {"delete removes the selection", R"({"t":0.6,"key":"delete"})", 1},
        {"duplicate copies it", R"({"t":0.6,"key":"ctrl+d"})", 3},
        {"a grabbed patrol point is deleted alone", R"({"t":0.6,"pointer":"move","wx":4,"wy":0.5}
{"t":0.62,"key":"a"}
{"t":0.64,"key":"delete"})", 2},
        // Play in place, then back: the history is still there to undo the placing.
        {"play and return keep the history", R"({"t":0.6,"key":"p"}
{"t":1.5,"key":"escape"}
{"t":1.6,"key":"ctrl+z"})", 1},
    };
    for (const Case& c : cases) {
        // The save at 2.0 has to come after the last key of each case, the latest being 1.6,
        // because a script whose times go backwards is refused.
        Edit e(std::string(PLACE_SWORD) + c.keys + "\n" + R"({"t":2.0,"key":"ctrl+s"})" + "\n");
        ASSERT_EQ(e.run.status, 0) << c.what << ": " << e.run.output;
        // For the patrol point, 2 means that the point alone was deleted; losing the sword as well
        // would leave 1.
        EXPECT_EQ(e.Objects(), c.objects) << c.what << ": " << ReadFile(e.level);
    }
}

TEST(EditorWindow, MovesRotatesAndFlipsTheSelection) {
    // Drag the sword from 2.5 to 1.0 (one step of the history), rotate the switch, flip the sword.
    Edit e(std::string(PLACE_SWORD) + R"({"t":0.6,"pointer":"down","wx":2.5,"wy":1}
{"t":0.65,"pointer":"move","wx":2,"wy":1}
{"t":0.7,"pointer":"move","wx":1,"wy":1}
{"t":0.75,"pointer":"up","wx":1,"wy":1}
{"t":0.8,"key":"f"}
{"t":0.9,"pointer":"down","wx":-4,"wy":10}
{"t":0.95,"pointer":"up","wx":-4,"wy":10}
{"t":1.0,"key":"r"}
{"t":1.1,"key":"ctrl+s"}
)");
    ASSERT_EQ(e.run.status, 0) << e.run.output;
    const json saved = e.Saved();
    // The pointer grabs at 2.5 and lets go at 1, a shift of -1.5, which takes the sword from 2.5
    // to 1.
    EXPECT_EQ(saved["objects"][1]["position"][0], 1.0) << saved.dump();
    // Placing had set "Left", towards the hero, so one press of f gives "Right".
    EXPECT_EQ(saved["objects"][1]["overrides"]["direction"], "Right") << saved.dump();
    // The room gives the switch no rotation, so one press of r goes from 0 to 15 about z.
    EXPECT_EQ(saved["objects"][0]["rotation"][2], 15) << saved.dump();
}

TEST(EditorWindow, AddsPatrolPointsAtThePointerAndDragsThem) {
    Edit e(std::string(PLACE_SWORD) + R"({"t":0.6,"pointer":"move","wx":4,"wy":0.5}
{"t":0.62,"key":"a"}
{"t":0.7,"pointer":"move","wx":1,"wy":0.5}
{"t":0.72,"key":"a"}
{"t":0.8,"pointer":"down","wx":1,"wy":0.5}
{"t":0.85,"pointer":"move","wx":0,"wy":0.5}
{"t":0.9,"pointer":"up","wx":0,"wy":0.5}
{"t":1.0,"key":"ctrl+s"}
)");
    ASSERT_EQ(e.run.status, 0) << e.run.output;
    // A copy, not a reference: Saved() returns a temporary that is gone at the end of this line.
    const json points = e.Saved()["objects"][1]["overrides"]["points"];
    ASSERT_EQ(points.size(), 2u) << e.Saved().dump();
    // Points are stored in level coordinates, not relative to the enemy: the pointer's 4 is saved
    // as 4, although the sword stands at 2.5. The later drag must leave this point alone.
    EXPECT_EQ(points[0]["position"][0], 4) << points.dump();
    EXPECT_EQ(points[1]["position"][0], 0) << "the second point was dragged from 1 to 0: " << points.dump();
}

TEST(EditorWindow, AValueTheReaderRefusesIsShownAtTheFieldAndNotSaved) {
    // The typed text keeps its quotes, so it is valid JSON but a string where a number is wanted.
    // Return enters it, and the save follows while the refused text is still the last thing typed.
    Edit e(std::string(PLACE_SWORD) + R"({"t":0.6,"pointer":"down","field":"maxHealth"}
{"t":0.62,"pointer":"up","field":"maxHealth"}
{"t":0.7,"text":"\"lots\""}
{"t":0.8,"key":"return"}
{"t":0.9,"key":"ctrl+s"}
)",
           0.85);
    ASSERT_EQ(e.run.status, 0) << e.run.output;
    EXPECT_NE(e.run.output.find("maxHealth"), std::string::npos) << e.run.output;
    EXPECT_EQ(ReadFile(e.level).find("lots"), std::string::npos) << ReadFile(e.level);
    // The file held one object before the run, so 2 shows that the save itself went through and
    // just the refused value was left out.
    EXPECT_EQ(e.Objects(), 2u);
}

TEST(EditorWindow, BadScriptsAreRefusedNamingTheLine) {
    struct Case {
        const char* script;
        const char* says;
    };
    // Two of the scripts open with a good line, so their messages have to say 2 and not simply 1.
    const Case cases[] = {
        {"{\"t\":0.1,\"key\":\"z\"}\nnot json\n", "in.jsonl:2: not a JSON object"},
        {"{\"t\":0.1,\"pointer\":\"down\"}\n", "in.jsonl:1: a pointer action needs a point"},
        {"{\"t\":0.1,\"key\":\"hyper+z\"}\n", "in.jsonl:1: unknown modifier \"hyper\""},
        {"{\"t\":0.5,\"key\":\"z\"}\n{\"t\":0.2,\"key\":\"z\"}\n", "in.jsonl:2: \"t\" is earlier"},
        {"{\"t\":0.1,\"key\":\"z\",\"text\":\"a\"}\n", "in.jsonl:1: one action per line"},
        {"{\"t\":0.1,\"pointer\":\"down\",\"palette\":\"Enemies/Nobody\"}\n", "in.jsonl:1: the palette has no template"},
    };
    for (const Case& c : cases) {
        Edit e(c.script);
        EXPECT_EQ(e.run.status, 2) << c.script << e.run.output;
        // Looks for a fragment, since the message may go on after it.
        EXPECT_NE(e.run.output.find(c.says), std::string::npos) << c.script << e.run.output;
        EXPECT_EQ(ReadFile(e.level), ROOM) << "a refused script changes nothing";
    }
}

TEST(EditorWindow, AFileTheReaderRefusesIsNotOpened) {
    // The script is a plain save, so the failure has to come from the level, whose object names no
    // template.
    Edit e(R"({"t":0.1,"key":"ctrl+s"})", -1, R"({"version": 1, "hero": {"position": [0, 0]}, "objects": [{"position": [0, 0]}]})");
    EXPECT_EQ(e.run.status, 2) << e.run.output;
    EXPECT_NE(e.run.output.find("room.json: "), std::string::npos) << e.run.output;
}

TEST(SolveProgress, PrintsOneParsableLinePerShotOnStdout) {
    TempDir tmp;
    WriteFile(tmp.File("room.json"), ROOM);
    json placed = json::parse(ROOM);
    // The same sword, place and direction that the editor test above saves, which gives the solver
    // one enemy.
    placed["objects"].push_back(json::parse(
        R"({"template": "Enemies/SwordNormalEnemy", "position": [2.5, 0, 0], "overrides": {"direction": "Left"}})"));
    WriteFile(tmp.File("room.json"), placed.dump());
    const auto run = RunWebline("solve --level " + tmp.File("room.json") + " --jobs 2 --progress");
    ASSERT_EQ(run.status, 0) << run.output;
    std::istringstream in(run.output);
    int lines = 0;
    for (std::string l; std::getline(in, l);) {
        // Progress lines share the output with other text and are told apart by this prefix. It is
        // 9 characters long, and the JSON starts right after it.
        if (l.rfind("progress ", 0) != 0) continue;
        const json p = json::parse(l.substr(9), nullptr, false);
        ASSERT_TRUE(p.is_object()) << l;
        // A missing key reads as 0, which fails here. The next check fails as well if `maxShots`
        // is missing, because 0 is less than the shot.
        EXPECT_GE(p.value("shot", 0), 1) << l;
        EXPECT_GE(p.value("maxShots", 0), p.value("shot", 0)) << l;
        EXPECT_EQ(p.value("enemies", 0), 1) << l;
        ++lines;
    }
    EXPECT_GE(lines, 1) << run.output;
    EXPECT_NE(run.output.find("solved in 1 shot"), std::string::npos) << "the other output stays";
}
