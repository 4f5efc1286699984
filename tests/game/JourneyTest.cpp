// A new player's first minutes, played by the real executable: each case is a room and a script.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "support/WeblineRun.h"

namespace {

using nlohmann::json;

const std::string SOURCE = WEBLINE_SOURCE_DIR;

// The outcome of one run: the process result, and its trace parsed to one JSON object per line in
// file order.
struct Played {
    testing_support::WeblineRun r;
    std::vector<json> trace;

    // Time of the first trace line of `kind` named `name`, or -1.
    double First(const std::string& kind, const std::string& name, const std::string& action = "") const {
        // An empty `action` matches any. The kind is read directly, so every line must have one,
        // while a line without a name or action counts as having an empty one.
        for (const json& l : trace)
            if (l["kind"] == kind && l.value("name", "") == name &&
                (action.empty() || l.value("action", "") == action))
                return l["t"].get<double>();
        // -1 lies below every time in a run, so it fails a lower bound but would satisfy an upper
        // bound taken alone. Check that the line exists before comparing or subtracting.
        return -1;
    }
    int Count(const std::string& kind, const std::string& name) const {
        int n = 0;
        for (const json& l : trace) n += l["kind"] == kind && l.value("name", "") == name;
        return n;
    }
};

class Journey : public ::testing::Test {
  protected:
    // Plays `script` in the room `room` (a folder of tests/scenes) on a fresh store past the tutorials.
    Played Play(const std::string& room, const std::string& script, double seconds,
                const std::string& extra = "") {
        // The counter goes up here and the next names reuse it, so one call's script, trace and
        // store share a number (s1, t1, d1) and a second call in the same test starts on a fresh
        // store.
        const std::string s = dir.File("s" + std::to_string(++runs) + ".jsonl");
        const std::string t = dir.File("t" + std::to_string(runs) + ".jsonl");
        testing_support::WriteFile(s, script);
        Played out;
        out.r = testing_support::RunWebline(
            "sim --data-dir " + dir.File("d" + std::to_string(runs)) + " --level " + SOURCE +
            "/tests/scenes/" + room + "/level.json --set CountTutorialFinish=3" + " --script " + s +
            " --seconds " + std::to_string(seconds) + " --trace " + t + " " + extra);
        // The trace is read once the process has ended. A line that is not valid JSON throws from
        // the parser and fails the test.
        std::istringstream in(testing_support::ReadFile(t));
        std::string line;
        while (std::getline(in, line))
            if (!line.empty()) out.trace.push_back(json::parse(line));
        return out;
    }
    testing_support::TempDir dir;
    int runs = 0;
};

// A drag from (0.5, 0.5) to (0.4, 0.7), released at 5.3 s, one second after the level is started
// at 4.0 and the finger goes down at 5.0. Cases add later lines to it, so their times should
// follow 5.3.
const char* WALL_LANDING =
    "{\"t\":4.0,\"tap\":\"HomeCanvas/Play\"}\n"
    "{\"t\":5.0,\"pointer\":\"down\",\"x\":0.5,\"y\":0.5}\n"
    "{\"t\":5.1,\"pointer\":\"move\",\"x\":0.4,\"y\":0.7}\n"
    "{\"t\":5.3,\"pointer\":\"up\",\"x\":0.4,\"y\":0.7}\n";

}  // namespace

// The last enemy dies while the player, clinging to a wall, already holds the next aim: the win
// popup comes as soon as without the finger, with even and with a window's uneven frames.
TEST_F(Journey, TheWinPopupIsOnTimeWhenTheLastKillComesUnderAHeldFinger) {
    // The finger that goes down at 6.3 has no matching "up", so it is still held when the script
    // raises EnemyDead at 6.5 and for the rest of the run.
    const std::string script = std::string(WALL_LANDING) +
                               "{\"t\":6.3,\"pointer\":\"down\",\"x\":0.5,\"y\":0.5}\n"
                               "{\"t\":6.5,\"event\":\"EnemyDead\"}\n";
    // The empty string keeps the default frame times. The second entry mixes 7 ms and 21 ms
    // frames, and the third uses slow 33 ms ones.
    for (const char* frames : {"", "--frame-times 0.007,0.007,0.021", "--frame-times 0.033"}) {
        SCOPED_TRACE(frames);
        Played run = Play("shot_wall_landing", script, 12, frames);
        ASSERT_EQ(run.r.status, 0) << run.r.output;
        const double won = run.First("event", "EndGame");
        const double popup = run.First("screen", "PopupWin", "show");
        // Both times must be known before they are subtracted: a missing popup would give -1 minus
        // the win time, which is negative and would pass the 3 second limit.
        ASSERT_GT(won, 0);
        ASSERT_GT(popup, 0) << "no win popup within the run";
        EXPECT_LT(popup - won, 3.0);
    }
}

TEST_F(Journey, APressBegunWhileTheHomeScreenFadesIsTheFirstShot) {
    Played run = Play("shot_wall_landing",
                      "{\"t\":4.0,\"tap\":\"HomeCanvas/Play\"}\n"
                      "{\"t\":4.1,\"pointer\":\"down\",\"x\":0.5,\"y\":0.5}\n"
                      "{\"t\":4.6,\"pointer\":\"move\",\"x\":0.4,\"y\":0.7}\n"
                      "{\"t\":4.8,\"pointer\":\"up\",\"x\":0.4,\"y\":0.7}\n",
                      6);
    ASSERT_EQ(run.r.status, 0) << run.r.output;
    const double play = run.First("event", "PlayGame");
    // If play began before 4.1, this would be an ordinary press during play and the case would
    // prove nothing about the fade.
    ASSERT_GT(play, 4.1) << "the press must begin before play does for this case";
    // Exactly one: zero means the early press was dropped, two means it was counted again when
    // play began.
    EXPECT_EQ(run.Count("sound", "spider_shoot"), 1);
}

// Times written as f/60 to six decimals land on frame f, even when the next action is one frame
// later, and a press and its move in one frame keep both points.
TEST_F(Journey, ActionsAtSixDecimalFrameTimesLandOnTheirFrameAndTheShotFires) {
    // Frame 301 is at 5.0166666..., so "5.016667" lies a third of a microsecond after it. Compared
    // strictly, the press would slip to frame 302, which is where the first case puts its move
    // (5.033333). In the second case press and move both belong to frame 301.
    struct Case {
        const char* about;
        const char* down;
        const char* move;
    } cases[] = {
        {"rounded up, next frame", "5.016667", "5.033333"},
        {"rounded up, same frame", "5.016667", "5.016667"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.about);
        Played run = Play("shot_wall_landing",
                          std::string("{\"t\":4.0,\"tap\":\"HomeCanvas/Play\"}\n") + "{\"t\":" + c.down +
                              ",\"pointer\":\"down\",\"x\":0.5,\"y\":0.5}\n" + "{\"t\":" + c.move +
                              ",\"pointer\":\"move\",\"x\":0.4,\"y\":0.7}\n" +
                              "{\"t\":5.3,\"pointer\":\"up\",\"x\":0.4,\"y\":0.7}\n",
                          6);
        ASSERT_EQ(run.r.status, 0) << run.r.output;
        EXPECT_EQ(run.Count("sound", "spider_shoot"), 1) << "the shot vanished";
    }
}

// Esc, focus loss and a trip to the background look the same to the game: the pause screen. Play
// stays frozen under it (a drag does nothing) and resumes after the countdown.
TEST_F(Journey, PauseShowsItsScreenHoldsPlayAndResumesAfterTheCountdown) {
    // Two identical drags, one at 6.0 under the pause screen and one at 9.0 after it. Resume is
    // tapped at 7.0, between them. Bringing the app back at 5.5 does not by itself close the
    // screen.
    Played run = Play("shot_wall_landing",
                      "{\"t\":4.0,\"tap\":\"HomeCanvas/Play\"}\n"
                      "{\"t\":5.0,\"app\":\"pause\"}\n"
                      "{\"t\":5.5,\"app\":\"resume\"}\n"
                      "{\"t\":6.0,\"pointer\":\"down\",\"x\":0.5,\"y\":0.5}\n"
                      "{\"t\":6.1,\"pointer\":\"move\",\"x\":0.4,\"y\":0.7}\n"
                      "{\"t\":6.3,\"pointer\":\"up\",\"x\":0.4,\"y\":0.7}\n"
                      "{\"t\":7.0,\"tap\":\"PopupPause/Resume\"}\n"
                      "{\"t\":9.0,\"pointer\":\"down\",\"x\":0.5,\"y\":0.5}\n"
                      "{\"t\":9.1,\"pointer\":\"move\",\"x\":0.4,\"y\":0.7}\n"
                      "{\"t\":9.3,\"pointer\":\"up\",\"x\":0.4,\"y\":0.7}\n",
                      10);
    ASSERT_EQ(run.r.status, 0) << run.r.output;
    // 5.0 s is exactly frame 300 at 60 Hz, so the screen must open on the very frame of the pause,
    // with no delay.
    EXPECT_DOUBLE_EQ(run.First("screen", "PopupPause", "show"), 5.0);
    const double closed = run.First("screen", "PopupPause", "close");
    // The bound is 8.45 s: 1.5 s of countdown after the tap at 7.0, less 0.05 s, which is three
    // frames of slack. The upper bound of 9.0 makes sure that the second drag begins in resumed
    // play.
    EXPECT_GT(closed, 7.0 + 1.5 - 0.05) << "the countdown runs before play resumes";
    EXPECT_LT(closed, 9.0);
    EXPECT_EQ(run.Count("sound", "spider_shoot"), 1) << "only the drag after the countdown fires";
    // The count alone would also accept a shot from the drag under the pause screen, so the time
    // shows which of the two fired.
    EXPECT_GT(run.First("sound", "spider_shoot"), 9.0);
}

TEST_F(Journey, HomeMidLevelAsksFirstAndKeepPlayingCancels) {
    // The same question is asked twice: Stay answers it at 5.5 and Leave at 8.5.
    Played run = Play("shot_wall_landing",
                      "{\"t\":4.0,\"tap\":\"HomeCanvas/Play\"}\n"
                      "{\"t\":5.0,\"tap\":\"GameCanvas/Home\"}\n"
                      "{\"t\":5.5,\"tap\":\"PopupPause/Stay\"}\n"
                      "{\"t\":8.0,\"tap\":\"GameCanvas/Home\"}\n"
                      "{\"t\":8.5,\"tap\":\"PopupPause/Leave\"}\n",
                      10);
    ASSERT_EQ(run.r.status, 0) << run.r.output;
    EXPECT_NEAR(run.First("screen", "PopupPause", "show"), 5.0, 0.1) << "the question comes at once";
    const double home = run.First("screen", "HomeCanvas", "show");
    double homeAgain = -1;
    // First() would return the home screen of the launch, so this scan skips everything up to 4.5
    // s and keeps the last match. The kind is tested first because lines of other kinds need not
    // have a name or an action.
    for (const json& l : run.trace)
        if (l["kind"] == "screen" && l["name"] == "HomeCanvas" && l["action"] == "show" && l["t"] > 4.5)
            homeAgain = l["t"];
    EXPECT_LT(home, 4.0) << "the first home screen is the start";
    EXPECT_GT(homeAgain, 8.5) << "only the confirmed home leaves the level";
    // One EndGame for two questions: the Stay answer must not have ended the level.
    EXPECT_EQ(run.Count("event", "EndGame"), 1);
}

// The run's random draws (here the shop's random unlock) come from its seed.
TEST_F(Journey, ARunRepeatsFromItsSeedAndOtherSeedsDrawOtherwise) {
    // Five draws in a row, since a single draw could easily come out the same under two different
    // seeds.
    const std::string script =
        "{\"t\":4.5,\"tap\":\"HomeCanvas/Skin\"}\n"
        "{\"t\":7.0,\"tap\":\"SkinCanvas/RandomMoney\"}\n"
        "{\"t\":7.5,\"tap\":\"SkinCanvas/RandomMoney\"}\n"
        "{\"t\":8.0,\"tap\":\"SkinCanvas/RandomMoney\"}\n"
        "{\"t\":8.5,\"tap\":\"SkinCanvas/RandomMoney\"}\n"
        "{\"t\":9.0,\"tap\":\"SkinCanvas/RandomMoney\"}\n";
    const std::string s = dir.File("seed.jsonl");
    testing_support::WriteFile(s, script);
    // Each name gives the run its own empty store with the same starting values, so the seed is
    // the only thing that differs between runs.
    auto skins = [&](int seed, const std::string& name) {
        const std::string data = dir.File(name);
        auto r =
            testing_support::RunWebline("sim --data-dir " + data + " --seed " + std::to_string(seed) +
                                        " --set CountTutorialFinish=3 --set 关卡=60 --set Resource_Money=9000"
                                        " --script " +
                                        s + " --seconds 10");
        EXPECT_EQ(r.status, 0) << r.output;
        // The skins are read by a second process after the first has exited, so the comparison
        // covers what was really saved. A store without skins yields an empty string.
        auto prefs = testing_support::RunWebline("prefs --data-dir " + data);
        return json::parse(prefs.output).value("JsonCharacterDatas", std::string());
    };
    const std::string first = skins(3, "a");
    EXPECT_EQ(skins(3, "b"), first) << "the same seed draws the same";
    bool differs = false;
    // Any one differing seed is enough, because a single seed may match by chance. Once one
    // differs, `||` skips the remaining runs. Runs that all saved nothing would compare equal and
    // fail here.
    for (int seed : {1, 2, 4}) differs = differs || skins(seed, "s" + std::to_string(seed)) != first;
    EXPECT_TRUE(differs) << "every seed drew the same skins";
}

TEST_F(Journey, TheScriptReaderRefusesWhatItCannotRunAndWarnsAboutLateLines) {
    // The NUL case needs its explicit length, as a plain string literal would end at the first
    // zero byte. 24 is 21 characters of JSON, the two written zeros and the literal's own
    // terminator. 1e308 is still a finite number, so it gets past the JSON parser and must be
    // refused by the range check.
    struct Case {
        const char* about;
        std::string text;
        const char* says;  // in the error, with the line number
    } cases[] = {
        {"two actions", "{\"t\":1,\"tap\":\"HomeCanvas/Play\",\"pointer\":\"down\",\"x\":0.5,\"y\":0.5}\n",
         ":1: one action per line"},
        {"NUL after the JSON", std::string("{\"t\":1,\"app\":\"pause\"}\0\0", 24) + "\n",
         ":1: control byte 0"},
        {"a time no run reaches", "{\"t\":1,\"app\":\"pause\"}\n{\"t\":1e308,\"app\":\"resume\"}\n",
         ":2: \"t\" must be"},
        {"a negative time", "{\"t\":-1,\"app\":\"pause\"}\n", ":1: \"t\" must be"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.about);
        const std::string s = dir.File("bad.jsonl");
        testing_support::WriteFile(s, c.text);
        auto r =
            testing_support::RunWebline("sim --data-dir " + dir.File("bad") + " --seconds 1 --script " + s);
        EXPECT_EQ(r.status, 2) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
    const std::string s = dir.File("late.jsonl");
    testing_support::WriteFile(
        s, "{\"t\":2,\"app\":\"pause\"}\n{\"t\":1,\"app\":\"resume\"}\n{\"t\":50,\"app\":\"pause\"}\n");
    auto r = testing_support::RunWebline("sim --data-dir " + dir.File("late") + " --seconds 3 --script " + s);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("late.jsonl:2: \"t\" 1.000000 is earlier than line 1"), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("late.jsonl:3: \"t\" 50.000000 is past the end of this run"), std::string::npos)
        << r.output;
}

// Level designers' scripts rely on the tolerance: an action a microsecond or less before a frame's
// clock runs on that frame, one further past a boundary waits for the next frame (1/60 s later).
TEST_F(Journey, TheScriptToleranceIsOneMicrosecond) {
    const std::string s = dir.File("tol.jsonl");
    // 0.9999991 is 0.9 microseconds before frame 60 and runs there. 2.0000011 is 1.1 microseconds
    // after frame 120, just outside the tolerance, so it waits for frame 121 at about 2.016667.
    testing_support::WriteFile(s,
                               "{\"t\":0.9999991,\"event\":\"ChangeCharacter\"}\n"
                               "{\"t\":2.0000011,\"event\":\"ChangeCharacter\"}\n");
    const std::string t = dir.File("tol.trace");
    auto r = testing_support::RunWebline("sim --data-dir " + dir.File("tol") + " --seconds 3 --script " + s +
                                         " --trace " + t);
    ASSERT_EQ(r.status, 0) << r.output;
    std::vector<double> at;
    std::istringstream in(testing_support::ReadFile(t));
    std::string line;
    while (std::getline(in, line))
        if (auto j = json::parse(line); j["kind"] == "event" && j["name"] == "ChangeCharacter")
            at.push_back(j["t"]);
    // Stops here unless both events were traced, since the next lines index the vector.
    ASSERT_EQ(at.size(), 2u);
    EXPECT_NEAR(at[0], 1.0, 1e-6);
    EXPECT_NEAR(at[1], 2.0 + 1.0 / 60, 1e-6);
}
