/*
 * Carries the solver's results between processes as JSON lines, rates them, and shows them as a
 * text table or a PNG chart. ToJson and FromJson are a pair and must use the same keys. Difficulty
 * is the measure that both reports share; its -1 for a level without a rating is what makes
 * WritePlot draw a cross instead of a point. The table and the chart keep the order of the results
 * they are given.
 */
#include "SolveReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/render/OffscreenRenderBackend.h"

namespace app {

// dump() without an indent gives a single line, and line breaks inside script or error are
// escaped, so a script of many lines still crosses as one.
std::string ToJson(const LevelResult& r) {
    nlohmann::json j;
    j["path"] = r.path;
    j["number"] = r.number;
    j["enemies"] = r.enemies;
    j["solved"] = r.solved;
    j["badInput"] = r.badInput;
    j["tried"] = r.tried;
    j["won"] = r.won;
    j["seconds"] = r.seconds;
    j["cpuSeconds"] = r.cpuSeconds;
    j["frames"] = r.frames;
    j["script"] = r.script;
    j["error"] = r.error;
    // Set even when there are no shots: FromJson requires the key, and a level with none must
    // arrive as an empty list instead of failing to parse.
    j["shots"] = nlohmann::json::array();
    for (const auto& s : r.shots) j["shots"].push_back({{"wait", s.wait}, {"angle", s.angle}});
    return j.dump();
}

// Every key is required. A missing one or a value of the wrong type throws inside the try and
// becomes false, by which time r may be partly overwritten, so it should not be used after a
// failure.
bool FromJson(const std::string& line, LevelResult& r) {
    const auto j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    try {
        r.path = j.at("path").get<std::string>();
        r.number = j.at("number").get<int>();
        r.enemies = j.at("enemies").get<int>();
        r.solved = j.at("solved").get<bool>();
        r.badInput = j.at("badInput").get<bool>();
        r.tried = j.at("tried").get<long>();
        r.won = j.at("won").get<long>();
        r.seconds = j.at("seconds").get<double>();
        r.cpuSeconds = j.at("cpuSeconds").get<double>();
        r.frames = j.at("frames").get<long>();
        r.script = j.at("script").get<std::string>();
        r.error = j.at("error").get<std::string>();
        // Without this, reading into a used result would add the new shots to the old ones.
        r.shots.clear();
        for (const auto& s : j.at("shots"))
            r.shots.push_back({s.at("wait").get<double>(), s.at("angle").get<int>()});
    } catch (const nlohmann::json::exception&) {
        return false;
    }
    return true;
}

// With 3 shots and 100 wins in 800 tries the result is 3 + log2(8) = 6; if every try wins, the
// logarithm is 0 and the shots alone count. The guards keep zero out of the division and the
// logarithm.
double Difficulty(const LevelResult& r) {
    if (!r.solved || r.won <= 0 || r.tried <= 0) return -1;
    return static_cast<double>(r.shots.size()) +
           std::log2(static_cast<double>(r.tried) / static_cast<double>(r.won));
}

namespace {

// The file name without folder or extension: "levels/tutorial2.json" gives "tutorial2".
std::string Name(const LevelResult& r) {
    return std::filesystem::path(r.path).stem().string();
}

}  // namespace

// snprintf cuts a row that would not fit in the buffer, so a long level name cannot overrun it.
std::string ReportTable(const std::vector<LevelResult>& results) {
    std::string out;
    char line[256];
    std::snprintf(line, sizeof line, "%-12s %7s %5s %8s %6s %8s %10s %8s\n", "level", "enemies", "shots",
                  "tried", "wins", "share", "difficulty", "seconds");
    out += line;
    for (const LevelResult& r : results) {
        const double d = Difficulty(r);
        // 12 wins in 800 tries show as 1.50%; the max keeps a count of zero from dividing. The row
        // for unsolved levels uses text fields of the same widths, so a change to one format must
        // be made in the other and in the heading.
        if (r.solved)
            std::snprintf(line, sizeof line, "%-12s %7d %5zu %8ld %6ld %7.2f%% %10.2f %8.2f\n",
                          Name(r).c_str(), r.enemies, r.shots.size(), r.tried, r.won,
                          100.0 * r.won / std::max(1L, r.tried), d, r.seconds);
        else
            std::snprintf(line, sizeof line, "%-12s %7d %5s %8ld %6ld %8s %10s %8.2f\n", Name(r).c_str(),
                          r.enemies, "-", r.tried, r.won, "-", "unsolved", r.seconds);
        out += line;
    }
    return out;
}

namespace {

// Draws in pixels with y growing downwards. It holds a reference to the backend, which must
// outlive it.
struct Canvas {
    engine::OffscreenRenderBackend& b;
    void Rect(float x0, float y0, float x1, float y1, engine::Rgba8 c) {
        engine::Vertex v[4];
        const float xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
        for (int i = 0; i < 4; ++i) {
            v[i].x = xs[i];
            v[i].y = ys[i];
            v[i].r = c.r;
            v[i].g = c.g;
            v[i].b = c.b;
            v[i].a = c.a;
        }
        // Two triangles that share the diagonal from corner 0 to corner 2.
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        b.DrawGeometry(v, 4, idx, 6);
    }
    // Builds a thin rectangle by moving both ends half the width to either side, at right angles
    // to the line. From (0,0) to (10,0) with w 2, the corners lie at y 1 and y -1. The floor on
    // len avoids dividing by zero when both ends are the same point.
    void Line(float x0, float y0, float x1, float y1, float w, engine::Rgba8 c) {
        const float dx = x1 - x0, dy = y1 - y0, len = std::max(1e-3f, std::hypot(dx, dy));
        const float nx = -dy / len * w * 0.5f, ny = dx / len * w * 0.5f;
        engine::Vertex v[4];
        const float xs[4] = {x0 + nx, x1 + nx, x1 - nx, x0 - nx},
                    ys[4] = {y0 + ny, y1 + ny, y1 - ny, y0 - ny};
        for (int i = 0; i < 4; ++i) {
            v[i].x = xs[i];
            v[i].y = ys[i];
            v[i].r = c.r;
            v[i].g = c.g;
            v[i].b = c.b;
            v[i].a = c.a;
        }
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        b.DrawGeometry(v, 4, idx, 6);
    }
    // alignX is the share of the text's width that lies left of x: 0 starts there, 0.5 centres, 1
    // ends there. Text 40 wide with alignX 1 at x 72 is drawn from 32. Vertically it is centred on
    // y.
    void Text(const std::string& s, int size, float x, float y, engine::Color c, float alignX = 0) {
        const engine::Vec2 m = b.MeasureText(s, size);
        b.DrawText(s, size, c, {x - m.x * alignX, y - m.y * 0.5f});
    }
};

}  // namespace

bool WritePlot(const std::vector<LevelResult>& results, const std::string& path, std::string& error) {
    constexpr int W = 1100, H = 560;
    constexpr float left = 80, right = 30, top = 60, bottom = 80;
    engine::OffscreenRenderBackend back(W, H);
    if (!back.IsOk()) {
        error = "the offscreen renderer could not start";
        return false;
    }
    // Starting at 1 keeps yMax above zero, so py can divide by it even when no level is solved or
    // the list is empty.
    double maxD = 1;
    for (const LevelResult& r : results) maxD = std::max(maxD, Difficulty(r));
    const double yMax = std::ceil(maxD);
    const size_t n = std::max<size_t>(1, results.size());
    const float plotW = W - left - right, plotH = H - top - bottom;
    // Puts a level in the middle of its slot: ten levels share 990 pixels, so the first sits at 80
    // + 49.5 = 129.5.
    auto px = [&](size_t i) { return left + plotW * (static_cast<float>(i) + 0.5f) / static_cast<float>(n); };
    // Flipped, since y grows downwards: 0 lands on the bottom axis at 480 and yMax at 60.
    auto py = [&](double d) { return top + plotH * static_cast<float>(1.0 - d / yMax); };

    back.BeginFrame(engine::Color(1, 1, 1, 1));
    Canvas c{back};
    const engine::Rgba8 axis{40, 40, 40, 255}, grid{225, 225, 225, 255}, ink{30, 90, 200, 255},
        bad{220, 40, 40, 255};
    const engine::Color text(0.1f, 0.1f, 0.1f, 1);
    // Keeps the grid to about ten lines: a yMax of 23 gives a step of 3, with lines at 0, 3 and on
    // to 21.
    const int step = yMax <= 10 ? 1 : static_cast<int>(std::ceil(yMax / 10));
    for (int v = 0; v <= static_cast<int>(yMax); v += step) {
        c.Line(left, py(v), W - right, py(v), 1, grid);
        c.Text(std::to_string(v), 14, left - 8, py(v), text, 1);
    }
    c.Line(left, top, left, H - bottom, 2, axis);
    c.Line(left, H - bottom, W - right, H - bottom, 2, axis);
    for (size_t i = 0; i < results.size(); ++i) {
        const std::string name = Name(results[i]);
        // rfind from position 0 can match only at the start, so this is a prefix test. It also
        // makes substr(8) below valid, turning "tutorial2" into "T2".
        const bool tutorial = name.rfind("tutorial", 0) == 0;
        const std::string label = tutorial ? "T" + name.substr(8) : std::to_string(results[i].number);
        // Labelling just the tutorials, level 1 and multiples of five keeps the labels from
        // running into one another.
        if (tutorial || results[i].number == 1 || results[i].number % 5 == 0) {
            c.Line(px(i), H - bottom, px(i), H - bottom + 6, 2, axis);
            c.Text(label, 13, px(i), H - bottom + 18, text, 0.5f);
        }
    }
    // True when the level before was plotted. The curve therefore breaks at an unsolved level
    // instead of bridging it, and i - 1 is not used for the first one.
    bool prev = false;
    for (size_t i = 0; i < results.size(); ++i) {
        const double d = Difficulty(results[i]);
        if (d < 0) {
            // An unrated level has no height on the scale, so its cross is centred on the top edge
            // of the plot.
            c.Line(px(i) - 5, top - 5, px(i) + 5, top + 5, 2, bad);
            c.Line(px(i) - 5, top + 5, px(i) + 5, top - 5, 2, bad);
            prev = false;
            continue;
        }
        if (prev) c.Line(px(i - 1), py(Difficulty(results[i - 1])), px(i), py(d), 1.5f, ink);
        c.Rect(px(i) - 3, py(d) - 3, px(i) + 3, py(d) + 3, ink);
        prev = true;
    }
    c.Text("Level difficulty: shots needed + log2(sequences tried / winning sequences)", 18, W / 2.0f, 24,
           text, 0.5f);
    c.Text("level (T1-T3 tutorials)", 15, left + plotW / 2, H - 30, text, 0.5f);
    c.Text("difficulty", 15, 12, top - 30, text, 0);
    c.Text("x = not solved", 13, W - right, top - 30, engine::Color(0.86f, 0.16f, 0.16f, 1), 1);
    back.EndFrame();
    if (!back.SavePng(path)) {
        error = "cannot write the plot " + path;
        return false;
    }
    return true;
}

}  // namespace app
