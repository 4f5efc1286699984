#include <algorithm>
#include <cmath>

#include "Editor.h"
#include "game/common/Strings.h"
#include "game/prefabs/objects/ObjectTemplates.h"

// The editor's own drawing over the level: grid, markers, handles, panels and bars.

namespace app::editor {

using json = nlohmann::ordered_json;
using engine::Color;
using engine::Vec2;

namespace {

constexpr float TOP = 34, BOTTOM = 26, PALETTE_W = 190, PANEL_W = 320;
constexpr float ROW = 26, THUMB = 64;

const Color PANEL{0.07f, 0.08f, 0.11f, 0.92f};
const Color PANEL_LINE{0.25f, 0.28f, 0.36f, 1};
const Color TEXT{0.92f, 0.93f, 0.96f, 1};
const Color DIM{0.62f, 0.65f, 0.72f, 1};
const Color ACCENT{0.98f, 0.78f, 0.20f, 1};
const Color BAD{1.0f, 0.35f, 0.32f, 1};
const Color GOOD{0.45f, 0.90f, 0.50f, 1};
const Color SELECT{0.30f, 0.75f, 1.0f, 1};
const Color LINK{0.55f, 1.0f, 0.85f, 1};
const Color PATH{1.0f, 0.55f, 0.95f, 1};
const Color GRID{1, 1, 1, 0.06f};
const Color GRID_MAJOR{1, 1, 1, 0.16f};

Vec2 V2(const json& a, Vec2 def = {}) {
    if (!a.is_array() || a.size() < 2 || !a[0].is_number() || !a[1].is_number()) return def;
    return {a[0].get<float>(), a[1].get<float>()};
}

std::string Short(const std::string& t) {
    const size_t slash = t.find('/');
    std::string s = slash == std::string::npos ? t : t.substr(slash + 1);
    if (const size_t at = s.find("NormalEnemy"); at != std::string::npos) s.erase(at);
    return s;
}

const std::string& S(const char* key) {
    return game::Strings::Get(key);
}

}  // namespace

void Editor::DrawOverlay(engine::RenderBackend& backend) {
    Draw2D& d = draw_;
    const float W = static_cast<float>(backend.Width()), H = static_cast<float>(backend.Height());
    const LevelCanvas& c = *canvas_;
    auto at = [&](Vec2 w) { return c.WorldToScreen(w); };
    const float ppm = c.PixelsPerMetre();

    // Grid: every snap step when it is wide enough to see, stronger every metre.
    const Vec2 lo = c.ScreenToWorld({0, H}), hi = c.ScreenToWorld({W, 0});
    for (float step : {grid_, 1.0f}) {
        if (step * ppm < 8) continue;
        const Color col = step >= 1.0f ? GRID_MAJOR : GRID;
        for (float x = std::floor(lo.x / step) * step; x <= hi.x; x += step) d.Line(at({x, lo.y}), at({x, hi.y}), 1, col);
        for (float y = std::floor(lo.y / step) * step; y <= hi.y; y += step) d.Line(at({lo.x, y}), at({hi.x, y}), 1, col);
    }

    // The camera's travel: the band of the room the player ever sees.
    {
        const float halfW = 5.75f, halfH = 5.75f / (540.0f / 960.0f);
        const Vec2 a = at({-halfW, level_.cameraMinPos.y - halfH}), b = at({halfW, level_.cameraMaxPos.y + halfH});
        d.Frame(a.x, b.y, b.x - a.x, a.y - b.y, 2, Color{1, 1, 1, 0.35f});
        const Vec2 m0 = at({-halfW, level_.cameraMinPos.y}), m1 = at({-halfW, level_.cameraMaxPos.y});
        d.Line({m0.x - 8, m0.y}, {m0.x + 8, m0.y}, 2, ACCENT);
        d.Line({m1.x - 8, m1.y}, {m1.x + 8, m1.y}, 2, ACCENT);
        d.Line(m0, m1, 2, Color{0.98f, 0.78f, 0.20f, 0.5f});
        d.Text(S("editor.canvas.camera"), 13, DIM, {a.x + 6, b.y + 4});
    }

    // Links and paths of placed objects.
    const json& objects = doc_.contains("objects") ? doc_["objects"] : json::array();
    for (size_t i = 0; i < objects.size(); ++i) {
        const json& o = objects[i];
        const Vec2 p = V2(o["position"]);
        const json ov = o.contains("overrides") && o["overrides"].is_object() ? o["overrides"] : json::object();
        const std::string t = o.value("template", "");
        if (t == game::ObjectTemplates::SwitchDoor) {
            const Vec2 off = V2(ov.contains("doorOffset") ? ov["doorOffset"] : json(), {2, 0});
            const Vec2 door{p.x + off.x, p.y + off.y};
            d.Line(at(p), at(door), 3, LINK);
            d.Ring(at(door), 9, 2, LINK);
            d.Text(S("editor.canvas.door"), 13, LINK, {at(door).x + 10, at(door).y - 18});
        }
        if (ov.contains("occupant") && ov["occupant"].is_number_integer()) {
            const size_t k = ov["occupant"].get<size_t>();
            if (k < objects.size()) {
                d.Line(at(p), at(V2(objects[k]["position"])), 3, LINK);
                d.Text(S("editor.canvas.occupant"), 13, LINK, {at(p).x + 10, at(p).y - 26});
            }
        }
        // Patrol points ({"position": [x, y], "delay": s}) in level coordinates.
        if (ov.contains("points") && ov["points"].is_array()) {
            Vec2 prev = p;
            for (const json& pt : ov["points"]) {
                const Vec2 q = V2(pt.is_object() && pt.contains("position") ? pt["position"] : pt, prev);
                d.Line(at(prev), at(q), 2, PATH);
                d.Disc(at(q), 6, PATH);
                prev = q;
            }
        }
        // A moving platform's nodes ([x, y, delay]) relative to its position.
        if (t == game::ObjectTemplates::MovingPlatform) {
            const json nodes = ov.contains("nodes") ? ov["nodes"] : json::parse("[[0, 0, 1], [4, 0, 1]]");
            Vec2 prev{};
            bool first = true;
            for (const json& n : nodes) {
                const Vec2 q = V2(n);
                const Vec2 w{p.x + q.x, p.y + q.y};
                if (!first) d.Line(at(prev), at(w), 2, PATH);
                d.Disc(at(w), 6, PATH);
                prev = w;
                first = false;
            }
        }
    }

    // The hero's start: a marker facing the way the hero will.
    {
        const Vec2 h = at({level_.heroPosition.x, level_.heroPosition.y});
        const float facing = level_.heroRotation.y >= 0 ? 1.0f : -1.0f;
        d.Ring(h, 0.5f * ppm, 3, GOOD);
        d.Line(h, {h.x + facing * 0.8f * ppm, h.y}, 3, GOOD);
        d.Text(S("editor.canvas.start"), 13, GOOD, {h.x - 14, h.y - 0.5f * ppm - 18});
    }

    // The solver's winning line: each shot's aim from where the hero was, numbered.
    for (size_t i = 0; i < shots_.size(); ++i) {
        const Shot& s = shots_[i];
        for (size_t k = 1; k < s.flight.size(); ++k) d.Line(at(s.flight[k - 1]), at(s.flight[k]), 3, ACCENT);
        const Vec2 a = at(s.from), b = at(s.to);
        d.Line(a, b, 2, Color{1, 1, 1, 0.9f});
        d.Disc(b, 5, Color{1, 1, 1, 0.9f});
        d.Disc(a, 11, ACCENT);
        d.Text(std::to_string(i + 1), 15, Color{0.05f, 0.05f, 0.08f, 1}, {a.x - 4, a.y - 9});
    }

    // The selection.
    for (const Piece& p : selection_) {
        if (p.kind == Piece::Kind::Geometry && static_cast<size_t>(p.index) < level_.geometry.size()) {
            const auto& g = level_.geometry[static_cast<size_t>(p.index)];
            const float a = g.rotation * 3.14159265f / 180.0f, ca = std::cos(a), sa = std::sin(a);
            std::vector<Vec2> pts = g.points;
            if (g.kind == game::LevelFile::ShapeKind::Box)
                pts = {{-g.size.x / 2, -g.size.y / 2}, {g.size.x / 2, -g.size.y / 2}, {g.size.x / 2, g.size.y / 2},
                       {-g.size.x / 2, g.size.y / 2}};
            for (size_t k = 0; k < pts.size(); ++k) {
                const Vec2 u = pts[k], v = pts[(k + 1) % pts.size()];
                d.Line(at({g.position.x + u.x * ca - u.y * sa, g.position.y + u.x * sa + u.y * ca}),
                       at({g.position.x + v.x * ca - v.y * sa, g.position.y + v.x * sa + v.y * ca}), 3, SELECT);
            }
        } else if (p.kind == Piece::Kind::Object && static_cast<size_t>(p.index) < level_.objects.size()) {
            const auto& o = level_.objects[static_cast<size_t>(p.index)];
            const bool enemy = o.templateName.rfind("Enemies/", 0) == 0 || o.templateName.rfind("Bosses/", 0) == 0;
            const Vec2 a = at({o.position.x - (enemy ? 0.5f : 0.7f), o.position.y + (enemy ? 1.9f : 0.7f)});
            const Vec2 b = at({o.position.x + (enemy ? 0.5f : 0.7f), o.position.y + (enemy ? 0 : -0.7f)});
            d.Frame(a.x, a.y, b.x - a.x, b.y - a.y, 2, SELECT);
            d.Text(Short(o.templateName), 13, SELECT, {a.x, b.y + 2});
        } else if (p.kind == Piece::Kind::Hero) {
            d.Ring(at({level_.heroPosition.x, level_.heroPosition.y}), 0.6f * ppm, 2, SELECT);
        }
    }

    // The reader's complaint, marked where the named piece stands.
    if (!levelError_.empty() && !levelErrorField_.empty()) {
        for (const char* list : {"objects[", "geometry["}) {
            if (levelErrorField_.rfind(list, 0) != 0) continue;
            const size_t k = static_cast<size_t>(std::atoi(levelErrorField_.c_str() + std::string(list).size()));
            const json& arr = doc_[std::string(list).substr(0, std::string(list).size() - 1)];
            if (k >= arr.size()) continue;
            const Vec2 m = at(V2(arr[k]["position"]));
            d.Ring(m, 16, 3, BAD);
            d.Text("!", 18, BAD, {m.x - 3, m.y - 11});
        }
    }

    // Tools in progress.
    if (boxSelecting_ && leftDown_) {
        const float x = std::min(pressAt_.x, pointer_.x), y = std::min(pressAt_.y, pointer_.y);
        d.Rect(x, y, std::abs(pointer_.x - pressAt_.x), std::abs(pointer_.y - pressAt_.y), Color{0.3f, 0.75f, 1, 0.12f});
        d.Frame(x, y, std::abs(pointer_.x - pressAt_.x), std::abs(pointer_.y - pressAt_.y), 1, SELECT);
    }
    if (tool_ == Tool::Box && leftDown_) {
        const Vec2 a = at(Snap(c.ScreenToWorld(pressAt_))), b = at(Snap(c.ScreenToWorld(pointer_)));
        d.Frame(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y), 2, ACCENT);
    }
    if (tool_ == Tool::Polygon) {
        for (size_t k = 0; k < polygon_.size(); ++k) {
            d.Disc(at(polygon_[k]), 5, ACCENT);
            if (k > 0) d.Line(at(polygon_[k - 1]), at(polygon_[k]), 2, ACCENT);
        }
        if (!polygon_.empty()) d.Line(at(polygon_.back()), at(Snap(c.ScreenToWorld(pointer_))), 1, ACCENT);
    }

    // Palette.
    d.Rect(0, TOP, PALETTE_W, H - TOP - BOTTOM, PANEL);
    d.Rect(PALETTE_W - 1, TOP, 1, H - TOP - BOTTOM, PANEL_LINE);
    d.Text(S("editor.palette.title"), 15, ACCENT, {10, TOP + 6});
    {
        // Two columns of pictures, each with its name under it.
        const float cellW = (PALETTE_W - 12) / 2, cellH = THUMB + 18;
        float y = TOP + 30;
        for (size_t i = 0; i < palette_.size(); ++i) {
            PaletteEntry& p = palette_[i];
            const float x = 6 + static_cast<float>(i % 2) * cellW;
            if (i % 2 == 0 && i > 0) y += cellH;
            p.y = y;
            const float tx = x + (cellW - THUMB) / 2;
            if (p.texture) {
                engine::Vertex v[4] = {{tx, y, 255, 255, 255, 255, 0, 0},
                                       {tx + THUMB, y, 255, 255, 255, 255, 1, 0},
                                       {tx + THUMB, y + THUMB, 255, 255, 255, 255, 1, 1},
                                       {tx, y + THUMB, 255, 255, 255, 255, 0, 1}};
                const int idx[6] = {0, 1, 2, 0, 2, 3};
                d.Flush();
                backend.DrawGeometry(v, 4, idx, 6, p.texture);
            }
            if (dragTemplate_ == p.name) d.Frame(tx, y, THUMB, THUMB, 2, ACCENT);
            d.Text(Short(p.name), 11, DIM, {x + 2, y + THUMB + 1});
        }
    }
    // The palette entries pair up in rows: a press finds its entry by row and column.
    // (Handled in Handle through PaletteEntry::y and the column from x.)

    // Properties.
    const float px = W - PANEL_W;
    d.Rect(px, TOP, PANEL_W, H - TOP - BOTTOM, PANEL);
    d.Rect(px, TOP, 1, H - TOP - BOTTOM, PANEL_LINE);
    d.Text(S("editor.properties.title"), 15, ACCENT, {px + 10, TOP + 6});
    float y = TOP + 32;
    if (selection_.empty()) {
        d.Text(S("editor.properties.none"), 13, DIM, {px + 10, y});
    } else if (selection_.size() > 1) {
        d.Text(game::Strings::Format("editor.properties.many", selection_.size()), 13, DIM, {px + 10, y});
    } else {
        const Piece p = selection_[0];
        std::string title = S("editor.properties.hero");
        if (p.kind == Piece::Kind::Geometry)
            title = game::Strings::Format("editor.properties.geometry", p.index);
        else if (p.kind == Piece::Kind::Object)
            title = Short(doc_["objects"][static_cast<size_t>(p.index)].value("template", "")) + "  #" +
                    std::to_string(p.index);
        d.Text(title, 15, TEXT, {px + 10, y});
        y += 28;
        for (size_t i = 0; i < fields_.size(); ++i) {
            Field& f = fields_[i];
            f.y = y;
            const bool editing = editing_ == static_cast<int>(i);
            d.Text(f.label, 12, DIM, {px + 10, y});
            d.Rect(px + 10, y + 15, PANEL_W - 20, 20, editing ? Color{0.2f, 0.22f, 0.3f, 1} : Color{0.12f, 0.13f, 0.17f, 1});
            if (!f.error.empty()) d.Frame(px + 10, y + 15, PANEL_W - 20, 20, 1, BAD);
            std::string shown = editing ? editText_ + "|" : (f.value.empty() ? "—" : f.value);
            if (shown.size() > 44) shown = shown.substr(0, 41) + "...";
            d.Text(shown, 12, editing ? ACCENT : TEXT, {px + 14, y + 17});
            y += ROW * 1.6f;
            if (!f.error.empty()) {
                // The reader's own words, wrapped to the panel.
                std::string msg = f.error;
                const size_t colon = msg.find(": ");
                if (colon != std::string::npos) msg = msg.substr(colon + 2);
                for (size_t k = 0; k < msg.size() && k < 200; k += 46) {
                    d.Text(msg.substr(k, 46), 11, BAD, {px + 12, y - 6});
                    y += 14;
                }
                y += 4;
            }
        }
    }
    // The solver's figures for the level as it is.
    if (!difficulty_.empty()) {
        float dy = H - BOTTOM - 110;
        d.Text(S("editor.solve.title"), 13, ACCENT, {px + 10, dy});
        dy += 18;
        size_t start = 0;
        for (int n = 0; n < 5 && start < difficulty_.size(); ++n) {
            size_t end = difficulty_.find('\n', start);
            if (end == std::string::npos) end = difficulty_.size();
            std::string line = difficulty_.substr(start, end - start);
            if (const size_t cut = line.find(": solved"); cut != std::string::npos) line = line.substr(cut + 2);
            d.Text(line.substr(0, 48), 11, TEXT, {px + 10, dy});
            dy += 15;
            start = end + 1;
        }
    }

    // Top bar: the tools and their keys, and the file.
    d.Rect(0, 0, W, TOP, PANEL);
    d.Rect(0, TOP - 1, W, 1, PANEL_LINE);
    const struct {
        Tool tool;
        const char* key;
    } tools[] = {{Tool::Select, "editor.tool.select"}, {Tool::Box, "editor.tool.box"},
                 {Tool::Polygon, "editor.tool.polygon"}, {Tool::Link, "editor.tool.link"}};
    float x = 10;
    for (const auto& t : tools) {
        const std::string& label = S(t.key);
        const float w = d.Measure(label, 14).x + 16;
        if (tool_ == t.tool) d.Rect(x - 4, 5, w, TOP - 10, Color{0.98f, 0.78f, 0.2f, 0.25f});
        d.Text(label, 14, tool_ == t.tool ? ACCENT : TEXT, {x + 4, 8});
        x += w + 6;
    }
    d.Text(S("editor.bar.keys"), 13, DIM, {x + 10, 9});
    {
        const bool dirty = DocText() != savedText_;
        std::string file = options_.file.empty() ? S("editor.bar.untitled") : options_.file;
        if (dirty) file += " *";
        const float w = d.Measure(file, 13).x;
        d.Text(file, 13, dirty ? ACCENT : DIM, {W - w - 12, 9});
    }

    // Bottom bar: the last message, or the solver's progress while it runs.
    d.Rect(0, H - BOTTOM, W, BOTTOM, PANEL);
    if (Solving()) {
        const float bw = 260;
        d.Rect(10, H - BOTTOM + 7, bw, 12, Color{0.2f, 0.22f, 0.3f, 1});
        d.Rect(10, H - BOTTOM + 7, bw * solveProgress_, 12, ACCENT);
        d.Text(S("editor.status.solving") + "  " + solveDetail_, 13, TEXT, {bw + 22, H - BOTTOM + 5});
    } else {
        std::string line = !levelError_.empty() ? levelError_ : status_;
        d.Text(line, 13, !levelError_.empty() || statusError_ ? BAD : TEXT, {10, H - BOTTOM + 5});
    }
    {
        const std::string zoom = game::Strings::Format("editor.bar.view", static_cast<int>(std::round(c.visibleHeight)),
                                                       S(snap_ ? "editor.bar.snapOn" : "editor.bar.snapOff"));
        d.Text(zoom, 12, DIM, {W - d.Measure(zoom, 12).x - 12, H - BOTTOM + 6});
    }

    // The template being dragged in from the palette, at the pointer.
    if (!dragTemplate_.empty() && leftDown_) {
        d.Ring(pointer_, 14, 3, ACCENT);
        d.Text(Short(dragTemplate_), 13, ACCENT, {pointer_.x + 16, pointer_.y - 8});
    }
    d.Flush();
}

}  // namespace app::editor
