/*
 * Plays a solution script against a level in a headless session, records each shot's aim and
 * flight, and turns that record into JSON and back. Replay parses the level and the script first,
 * so an unreadable one is reported before a session starts. In each frame it feeds the actions
 * that have come due, steps the session, then samples the hero and the win flag, so input goes in
 * ahead of the frame it is timed for. A failure ends the run with view.error set and the shots so
 * far kept.
 */
#include "game/editor/SolutionView.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UiPath.h"
#include "game/GameSession.h"
#include "game/common/GameData.h"
#include "game/controllers/GameController.h"
#include "game/gameplay/player/PlayerController.h"
#include "game/levels/LevelBuilder.h"
#include "game/levels/LevelFile.h"
#include "game/levels/LevelReader.h"

namespace game::editor {
namespace {

namespace fs = std::filesystem;
using engine::Vec2;
using nlohmann::json;

constexpr double FRAME = 1.0 / 60.0;
constexpr double TIME_TOLERANCE = 1e-6;  // as the sim: a time written as f/60 lands on frame f
constexpr float AIM_LENGTH = 3;          // metres of aim line drawn

struct Action {
    double t = 0;
    std::string kind, verb;
    float x = 0, y = 0;
};

bool ParseScript(const std::string& text, std::vector<Action>& out, std::string& error) {
    std::istringstream in(text);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        const json j = json::parse(line, nullptr, false);
        if (!j.is_object() || !j.contains("t") || !j["t"].is_number()) {
            error = "solution line " + std::to_string(n) + ": expected {\"t\": seconds, ...}";
            return false;
        }
        Action a;
        a.t = j["t"].get<double>();
        // value() gives null for a missing x or y, so a pointer action lacking a coordinate falls
        // through to the later branches instead of being replayed at 0.
        if (j.contains("pointer") && j["pointer"].is_string() && j.value("x", json()).is_number() &&
            j.value("y", json()).is_number()) {
            a.kind = "pointer";
            a.verb = j["pointer"].get<std::string>();
            a.x = j["x"].get<float>();
            a.y = j["y"].get<float>();
        } else if (j.contains("tap") && j["tap"].is_string()) {
            a.kind = "tap";
            a.verb = j["tap"].get<std::string>();
        } else {
            error = "solution line " + std::to_string(n) + ": only pointer and tap actions are replayed";
            return false;
        }
        out.push_back(a);
    }
    return true;
}

// Accepts only "level" followed by digits: "level12.json" gives 12, while "level.json" and
// "level12b.json" give 1. Replay asks for it only when no number above 0 was passed.
int NumberFromName(const std::string& path) {
    const std::string stem = fs::path(path).stem().string();
    if (stem.rfind("level", 0) == 0 && stem.size() > 5 &&
        stem.find_first_not_of("0123456789", 5) == std::string::npos)
        return std::stoi(stem.substr(5));
    return 1;
}

bool HeroAt(Vec2& out) {
    const PlayerController* p = PlayerController::Instance();
    if (!p) return false;
    const engine::Vec3 v = p->transform()->position();
    out = {v.x, v.y};
    return true;
}

}  // namespace

SolutionView SolutionReplay::Replay(const Options& o) {
    SolutionView view;
    LevelFile level;
    if (!LevelReader::ReadFile(o.levelPath, o.levelPath, level, view.error)) return view;
    std::vector<Action> actions;
    if (!ParseScript(o.scriptText, actions, view.error)) return view;
    double last = 0;
    for (const Action& a : actions) last = std::max(last, a.t);

    GameSession::Options options;
    options.dataDir = o.dataDir;
    options.headless = true;
    options.levelFile = o.levelPath;
    // Played as the level it is, past the tutorials, as the solver plays it.
    options.storedValues = {{"CountTutorialFinish", "3"},
                            {"关卡", std::to_string(o.number > 0 ? o.number : NumberFromName(o.levelPath))}};
    // The count may already be above zero from earlier loads in this process, so only growth past
    // this mark is a failure. Reading it before the session is built lets errors raised during
    // construction count too.
    const int errorsBefore = LevelBuilder::ErrorCount();
    GameSession session(options);

    size_t next = 0;
    // Points at the newest element of view.shots. emplace_back may move the elements, so the
    // pointer must be taken again after each one.
    SolutionView::Shot* current = nullptr;
    bool flying = false;
    // Rounds to the nearest frame: last = 2 and 8 extra seconds give about 600.5, cut to 600.
    // Without the half, a quotient just under 600 would lose a frame.
    const long frames = static_cast<long>((last + o.extraSeconds) / FRAME + 0.5);
    for (long f = 0; f < frames; ++f) {
        const double now = engine::Time::realtimeSinceStartup();
        // Several actions may fall due in one frame and run in script order. Only the next one is
        // tested, so a later time holds back the actions written after it.
        while (next < actions.size() && actions[next].t <= now + TIME_TOLERANCE) {
            const Action& a = actions[next++];
            if (a.kind == "tap") {
                const auto r = engine::UiPath::Tap(a.verb);
                if (r == engine::UiPath::TapResult::NotFound || r == engine::UiPath::TapResult::NotOnScreen ||
                    r == engine::UiPath::TapResult::NoInput) {
                    view.error = "tap \"" + a.verb + "\": " + engine::UiPath::Describe(r);
                    return view;
                }
                continue;
            }
            if (engine::InputSystem* in = engine::InputSystem::Current()) in->ScriptPointer(a.verb, a.x, a.y);
            if (a.verb == "down") {
                view.shots.emplace_back();
                current = &view.shots.back();
                current->pressAt = a.t;
                HeroAt(current->from);
                current->aimTo = current->from;
                flying = false;
            } else if (current && (a.verb == "move" || a.verb == "up")) {
                // The drag from the screen's middle is the aim, in pixels of the 540 x 960 screen.
                const double dx = (a.x - 0.5) * options.screenWidth, dy = (a.y - 0.5) * options.screenHeight;
                // A pointer exactly in the middle has no direction and would divide by a zero
                // length, so the previous aim stays.
                if (dx != 0 || dy != 0) {
                    // Negating dx makes left positive: x = 0.25, y = 0.5 gives dx = -135, dy = 0
                    // and so 90 degrees, with aimTo 3 m left of from.
                    current->angle = static_cast<float>(std::atan2(-dx, dy) * 180.0 / M_PI);
                    const double len = std::sqrt(dx * dx + dy * dy);
                    current->aimTo =
                        current->from +
                        Vec2{static_cast<float>(dx / len), static_cast<float>(dy / len)} * AIM_LENGTH;
                }
                // Landing does not clear this; only the next press does. A resting hero adds no
                // points because the sampling below drops positions that have not moved by more
                // than 1e-4.
                if (a.verb == "up") flying = true;
            }
        }
        session.Frame(FRAME);
        if (LevelBuilder::ErrorCount() > errorsBefore) {
            view.error = LevelBuilder::FirstError();
            return view;
        }
        Vec2 at;
        if (flying && current && HeroAt(at) &&
            (current->flight.empty() ||
             std::abs(current->flight.back().x - at.x) + std::abs(current->flight.back().y - at.y) > 1e-4f))
            current->flight.push_back(at);
        const GameController* gc = GameController::Instance();
        // Latches the first frame that shows the win. The loop still runs to its end, so the rest
        // of the flight is recorded.
        if (gc && gc->GetGamePlayData().pass && !view.won) {
            view.won = true;
            view.wonAt = engine::Time::realtimeSinceStartup();
        }
    }
    return view;
}

std::string SolutionView::ToJson() const {
    json j = {{"won", won}, {"wonAt", wonAt}, {"error", error}, {"shots", json::array()}};
    const auto xy = [](Vec2 v) { return json::array({v.x, v.y}); };
    for (const Shot& s : shots) {
        json flightJson = json::array();
        for (Vec2 p : s.flight) flightJson.push_back(xy(p));
        j["shots"].push_back({{"pressAt", s.pressAt},
                              {"angle", s.angle},
                              {"from", xy(s.from)},
                              {"aimTo", xy(s.aimTo)},
                              {"flight", std::move(flightJson)}});
    }
    // Indent -1 keeps everything on one line. Invalid UTF-8, which a file path in error could
    // bring in, is replaced, where the default handler would throw.
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Fills a local view and moves it over at the end, so out is unchanged when this returns false.
// Each shot must have from and aimTo; the other fields fall back to defaults when absent.
bool SolutionView::FromJson(const std::string& text, SolutionView& out) {
    const json j = json::parse(text, nullptr, false);
    if (!j.is_object() || !j.contains("shots") || !j["shots"].is_array()) return false;
    const auto xy = [](const json& v, Vec2& p) {
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
        p = {v[0].get<float>(), v[1].get<float>()};
        return true;
    };
    SolutionView v;
    v.won = j.value("won", false);
    v.wonAt = j.value("wonAt", -1.0);
    v.error = j.value("error", std::string());
    for (const json& s : j["shots"]) {
        Shot shot;
        // is_object() has to come first because value() throws on other types.
        if (!s.is_object() || !xy(s.value("from", json()), shot.from) ||
            !xy(s.value("aimTo", json()), shot.aimTo))
            return false;
        shot.pressAt = s.value("pressAt", 0.0);
        shot.angle = s.value("angle", 0.0f);
        for (const json& p : s.value("flight", json::array())) {
            Vec2 at;
            if (!xy(p, at)) return false;
            shot.flight.push_back(at);
        }
        v.shots.push_back(std::move(shot));
    }
    out = std::move(v);
    return true;
}

std::string SolutionReplay::SolutionPath(const std::string& levelPath) {
    const fs::path p(levelPath);
    return (p.parent_path() / "solutions" / (p.stem().string() + ".jsonl")).string();
}

// Writes a sibling file and renames it over the target, so a failed write leaves an earlier
// solution as it was.
bool SolutionReplay::SaveSolution(const std::string& levelPath, const std::string& scriptText,
                                  std::string& error) {
    const fs::path out = SolutionPath(levelPath);
    std::error_code ec;
    fs::create_directories(out.parent_path(), ec);
    if (ec) {
        error = out.parent_path().string() + ": cannot be created (" + ec.message() + ")";
        return false;
    }
    const fs::path tmp = out.string() + ".saving";
    {
        // The enclosing block closes the stream before the rename, which some platforms refuse for
        // an open file.
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f << scriptText;
        if (!scriptText.empty() && scriptText.back() != '\n') f << '\n';
        // Forces buffered text out so that a full disk shows in the stream state tested next.
        f.flush();
        if (!f) {
            error = out.string() + ": cannot be written";
            fs::remove(tmp, ec);
            return false;
        }
    }
    fs::rename(tmp, out, ec);
    if (ec) {
        error = out.string() + ": cannot be written (" + ec.message() + ")";
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace game::editor
