/*
 * Runs the webline command on scripts of timed taps and events, then checks its exit status,
 * output, trace and saved data. Each script line carries its time "t" in seconds, and --seconds
 * ends the run, so that limit must leave room for the last step to take effect. Nothing in memory
 * is shared with the run: the trace tells which screens came and went, and a second call, prefs,
 * on the same data folder tells what was saved.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "support/WeblineRun.h"

namespace {

struct SimRun {
    // Stays -1 until a run has filled it in, so an unset result cannot pass for success.
    int status = -1;
    std::string output;
};

SimRun Webline(const std::string& args) {
    testing_support::WeblineRun r = testing_support::RunWebline(args);
    return {r.status, r.output};
}

// "name:action" of every screen line, in order.
std::vector<std::string> Screens(const std::string& tracePath) {
    // The trace holds one JSON object per line, and lines of other kinds are passed over. A broken
    // line makes the parser throw, which fails the test.
    std::vector<std::string> out;
    std::istringstream in(testing_support::ReadFile(tracePath));
    std::string line;
    while (std::getline(in, line)) {
        // Parsing an empty string would throw, so blank lines are skipped first.
        if (line.empty()) continue;
        auto j = nlohmann::json::parse(line);
        if (j["kind"] == "screen")
            out.push_back(j["name"].get<std::string>() + ":" + j["action"].get<std::string>());
    }
    return out;
}

}  // namespace

// The loading screen takes about three seconds; the scripts start after it.
TEST(SimTap, ScriptedTapsDriveTheScreensOfAFreshInstall) {
    testing_support::TempDir dir;
    const std::string script = dir.File("s.jsonl"), trace = dir.File("t.jsonl"), shot = dir.File("home.png");
    // The hero dies at 5.0 and Restart is pressed at 7.6, which leaves 2.6 s for the lose popup to
    // appear. Home is photographed at 8.2, before the shop is opened at 8.5.
    testing_support::WriteFile(script,
                               "{\"t\":4.0,\"tap\":\"TutorialCanvas/TapToStart\"}\n"
                               "{\"t\":5.0,\"event\":\"PlayerDied\",\"param\":\"Sword\"}\n"
                               "{\"t\":7.6,\"tap\":\"PopupLose/Restart\"}\n"
                               "{\"t\":8.5,\"tap\":\"HomeCanvas/Skin\"}\n");
    SimRun r = Webline("sim --data-dir " + dir.File("d") + " --seconds 9.5 --script " + script + " --trace " +
                       trace + " --screenshot 8.2:" + shot);
    ASSERT_EQ(r.status, 0) << r.output;
    // A death in the tutorial goes straight to PopupLose with no revive offer. Home is shown
    // before the popup has closed, so the order of those two entries matters.
    const std::vector<std::string> expected = {"TutorialCanvas:show", "TutorialCanvas:close",
                                               "PopupLose:show",      "HomeCanvas:show",
                                               "PopupLose:close",     "SkinCanvas:show"};
    EXPECT_EQ(Screens(trace), expected);
    EXPECT_GT(std::filesystem::file_size(shot), 1000u);
    SimRun prefs = Webline("prefs --data-dir " + dir.File("d"));
    // The tutorial was lost, yet it counts as done.
    EXPECT_NE(prefs.output.find("\"CountTutorialFinish\":1"), std::string::npos) << prefs.output;
}

TEST(SimTap, BadTapsAndEventsAreNamedWithTheirLine) {
    testing_support::TempDir dir;
    // The expected texts start at ":1:", the line number in the script, because what stands before
    // it depends on the temporary folder.
    struct Case {
        const char* line;
        const char* message;
    } cases[] = {
        {R"({"t":0.5,"tap":"HomeCanvas/NoSuchButton"})",
         ":1: tap \"HomeCanvas/NoSuchButton\": no such UI element"},
        {R"({"t":0.5,"event":"Explode"})", ":1: unknown bus event \"Explode\""},
        {R"({"t":0.5,"event":"PlayerDied","param":[1]})", ":1: \"param\" must be"},
    };
    for (auto c : cases) {
        const std::string script = dir.File("bad.jsonl");
        testing_support::WriteFile(script, std::string(c.line) + "\n");
        SimRun r = Webline("sim --data-dir " + dir.File("d") + " --seconds 1 --script " + script);
        // Status 2 marks a mistake in the script itself; a tap on a button that is merely hidden
        // ends with 0, as the next test shows.
        EXPECT_EQ(r.status, 2) << c.line;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
}

TEST(SimTap, ATapOnAHiddenButtonWarnsAndTheRunGoesOn) {
    testing_support::TempDir dir;
    const std::string script = dir.File("s.jsonl"), trace = dir.File("t.jsonl");
    // No TapToStart comes first, so the tutorial is still waiting and its Skip button exists but
    // is inactive.
    testing_support::WriteFile(script, "{\"t\":4.0,\"tap\":\"TutorialCanvas/Skip\"}\n");
    SimRun r = Webline("sim --data-dir " + dir.File("d") + " --seconds 4.5 --script " + script + " --trace " +
                       trace);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(testing_support::ReadFile(trace).find("UI element is not active"), std::string::npos);
}

// The sim's own ad network plays a rewarded video to its end (15 s) before it reports the reward.
TEST(SimTap, ARewardedVideoOnTheSimulatedNetworkRevivesAndPaysFourHundredFifty) {
    testing_support::TempDir dir;
    const std::string revive = dir.File("revive.jsonl"), win = dir.File("win.jsonl"),
                      trace = dir.File("t.jsonl");
    // Both scripts begin by starting and then skipping the tutorial, which puts level 1 into play
    // from 5.0 s on.
    const std::string start =
        "{\"t\":4.0,\"tap\":\"TutorialCanvas/TapToStart\"}\n{\"t\":5.0,\"tap\":\"TutorialCanvas/Skip\"}\n";
    // The tap at 8.5 plus 15 s of video brings the revive at about 23.5, one second before the run
    // stops at 24.5.
    testing_support::WriteFile(revive, start +
                                           "{\"t\":6.0,\"event\":\"PlayerDied\",\"param\":\"Sword\"}\n"
                                           "{\"t\":8.5,\"tap\":\"PopupFail/Revive\"}\n");
    // Stops soon after the revive: level 1's enemy fights the revived hero, who was never really down.
    SimRun r = Webline("sim --data-dir " + dir.File("d1") + " --seconds 24.5 --script " + revive +
                       " --trace " + trace);
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string t = testing_support::ReadFile(trace);
    EXPECT_NE(t.find("\"PlayerRevive\""), std::string::npos);
    const std::vector<std::string> screens = Screens(trace);
    // Guards the index below: with fewer than two entries the unsigned subtraction would wrap
    // round.
    ASSERT_GE(screens.size(), 2u);
    // The HUD is last but one because the new screen's show is traced before the old popup's
    // close, as with HomeCanvas and PopupLose above.
    EXPECT_EQ(screens[screens.size() - 2], "GameCanvas:show") << "the level resumes with its HUD";

    // Level 1's skin is the one already worn, so nothing covers the win popup; the video pays 450
    // over the first 100.
    testing_support::WriteFile(win, start +
                                        "{\"t\":6.0,\"call\":\"ShowPopupWin\"}\n"
                                        "{\"t\":7.0,\"tap\":\"PopupWin/Reward\"}\n");
    // The reward is due at about 22 s (7.0 + 15), inside the 24 s run. A second data folder keeps
    // the money of the revive run out of the sum.
    r = Webline("sim --data-dir " + dir.File("d2") + " --seconds 24 --script " + win);
    ASSERT_EQ(r.status, 0) << r.output;
    SimRun prefs = Webline("prefs --data-dir " + dir.File("d2"));
    EXPECT_NE(prefs.output.find("\"Resource_Money\":550"), std::string::npos) << prefs.output;
}
