/*
 * Paints one frame of the editor's interface over the level, back to front, so each later layer
 * covers the earlier ones. Marks that belong to the level are projected from world to window
 * pixels through the canvas; the palette, panel and bars are then laid out directly in pixels.
 * DrawOverlay reads the document, selection, checks, tool state and solver results, and queues
 * shapes on draw_, which is flushed before each palette picture and once at the end. It also
 * writes state: the place of each palette entry and of each property row it lays out is stored
 * back in that entry as it is drawn.
 */
#include <algorithm>
#include <cmath>

#include "Editor.h"
#include "game/common/Strings.h"

// The editor's own drawing over the level: grid, markers, handles, checks, panels and bars.

namespace app::editor {

using json = nlohmann::ordered_json;
using engine::Color;
using engine::Vec2;
using game::editor::LiveCheck;
using game::editor::PieceId;

namespace {

// Window pixels: the heights of the two bars, then the widths of the left palette and the right
// properties panel. Both side panels fill the height between the bars, H - TOP - BOTTOM.
constexpr float TOP = 34, BOTTOM = 26, PALETTE_W = 190, PANEL_W = 320;
constexpr float THUMB = 52;
constexpr int PALETTE_COLUMNS = 3;

const Color PANEL{0.07f, 0.08f, 0.11f, 0.92f};
const Color PANEL_LINE{0.25f, 0.28f, 0.36f, 1};
const Color TEXT{0.92f, 0.93f, 0.96f, 1};
const Color DIM{0.62f, 0.65f, 0.72f, 1};
const Color ACCENT{0.98f, 0.78f, 0.20f, 1};
const Color BAD{1.0f, 0.35f, 0.32f, 1};
const Color WARN{1.0f, 0.62f, 0.22f, 1};
const Color GOOD{0.45f, 0.90f, 0.50f, 1};
const Color SELECT{0.30f, 0.75f, 1.0f, 1};
const Color LINK{0.55f, 1.0f, 0.85f, 1};
const Color PATH{1.0f, 0.55f, 0.95f, 1};
const Color GRID{1, 1, 1, 0.06f};
const Color GRID_MAJOR{1, 1, 1, 0.16f};

// Falls back to def unless the value is an array whose first two elements are numbers; further
// elements are ignored. So [3, 4, 9] gives (3, 4), while null or ["a", 1] gives def.
Vec2 V2(const json& a, Vec2 def = {}) {
    if (!a.is_array() || a.size() < 2 || !a[0].is_number() || !a[1].is_number()) return def;
    return {a[0].get<float>(), a[1].get<float>()};
}

// Cuts up to the first slash only, then drops "NormalEnemy" and everything after it:
// "Objects/SwitchDoor" becomes "SwitchDoor", and "A/BNormalEnemy2" becomes "B".
std::string Short(const std::string& t) {
    const size_t slash = t.find('/');
    std::string s = slash == std::string::npos ? t : t.substr(slash + 1);
    if (const size_t at = s.find("NormalEnemy"); at != std::string::npos) s.erase(at);
    return s;
}

const std::string& S(const char* key) {
    return game::Strings::Get(key);
}

// Cuts UTF-8 text into lines of at most `width` pixels.
std::vector<std::string> Wrap(Draw2D& d, const std::string& text, int size, float width) {
    std::vector<std::string> lines;
    std::string line, word;
    // Skips an empty line, so empty text wraps to no lines at all.
    auto flush = [&] {
        if (!line.empty()) lines.push_back(line);
        line.clear();
    };
    // Runs one step past the last byte so that the final word is handled as if a space followed
    // it. Testing bytes for a space cannot split a UTF-8 character, since its multi-byte sequences
    // contain no ASCII bytes.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == ' ') {
            const std::string next = line.empty() ? word : line + " " + word;
            // A line is only broken before a word when it already holds something. A single word
            // wider than the limit therefore stays whole on its own line.
            if (!line.empty() && d.Measure(next, size).x > width) {
                flush();
                line = word;
            } else {
                line = next;
            }
            word.clear();
        } else {
            word += text[i];
        }
    }
    flush();
    return lines;
}

}  // namespace

// The order of the blocks is the stacking order: level marks, tools in progress, palette,
// properties, bars, and last the dragged template. Sizes come from the backend on every call, so
// the layout follows the window.
void Editor::DrawOverlay(engine::RenderBackend& backend) {
    Draw2D& d = draw_;
    const float W = static_cast<float>(backend.Width()), H = static_cast<float>(backend.Height());
    const LevelCanvas& c = *canvas_;
    const game::LevelFile& level = doc_.Level();
    const json& tree = doc_.Json();
    auto at = [&](Vec2 w) { return c.WorldToScreen(w); };
    const float ppm = c.PixelsPerMetre();

    // Grid: every snap step when it is wide enough to see, stronger every metre.
    const Vec2 lo = c.ScreenToWorld({0, H}), hi = c.ScreenToWorld({W, 0});
    for (float step : {grid_, 1.0f}) {
        if (step * ppm < 8) continue;
        const Color col = step >= 1.0f ? GRID_MAJOR : GRID;
        // Starts at the multiple of step at or just before the view's edge, so the lines stay
        // fixed to the world while the view moves: from -2.3 with step 0.5 the first line is at
        // -2.5.
        for (float x = std::floor(lo.x / step) * step; x <= hi.x; x += step) d.Line(at({x, lo.y}), at({x, hi.y}), 1, col);
        for (float y = std::floor(lo.y / step) * step; y <= hi.y; y += step) d.Line(at({lo.x, y}), at({hi.x, y}), 1, col);
    }

    // The camera's travel: the band of the room the player ever sees, and its two limits.
    {
        // Half the player's view in metres. The height follows from a 540 by 960 portrait shape:
        // 5.75 / 0.5625 is about 10.22. Camera limits of 0 and 10 thus show the room from about
        // -10.22 to 20.22.
        const float halfW = 5.75f, halfH = 5.75f / (540.0f / 960.0f);
        const Vec2 a = at({-halfW, level.cameraMinPos.y - halfH}), b = at({halfW, level.cameraMaxPos.y + halfH});
        // a is the bottom-left corner and b the top-right, so b.y is the smaller pixel value and
        // serves as the top.
        d.Frame(a.x, b.y, b.x - a.x, a.y - b.y, 2, Color{1, 1, 1, 0.35f});
        const Vec2 m0 = at({-halfW, level.cameraMinPos.y}), m1 = at({-halfW, level.cameraMaxPos.y});
        d.Line({m0.x - 8, m0.y}, {m0.x + 8, m0.y}, 3, ACCENT);
        d.Line({m1.x - 8, m1.y}, {m1.x + 8, m1.y}, 3, ACCENT);
        d.Line(m0, m1, 2, Color{0.98f, 0.78f, 0.20f, 0.5f});
        d.Text(S("editor.canvas.camera"), 13, DIM, {a.x + 6, b.y + 4});
    }

    // Links and paths of placed objects; the handles of the selected ones.
    static const json NO_OBJECTS = json::array();
    // Both branches are constant objects of the same type, so this refers to the document's own
    // array without copying it. The contains test has to come first, because reading a missing key
    // of a constant json object is not allowed.
    const json& objects = tree.contains("objects") && tree["objects"].is_array() ? tree["objects"] : NO_OBJECTS;
    auto selected = [&](int i) {
        return std::any_of(selection_.begin(), selection_.end(),
                           [i](const PieceId& p) { return p.kind == PieceId::Kind::Object && p.index == i; });
    };
    for (size_t i = 0; i < objects.size(); ++i) {
        const json& o = objects[i];
        const Vec2 p = V2(o["position"]);
        static const json NONE = json::object();
        const json& ov = o.contains("overrides") && o["overrides"].is_object() ? o["overrides"] : NONE;
        const std::string t = o.value("template", "");
        const bool sel = selected(static_cast<int>(i));
        // The position in the JSON array is the object's index in its PieceId, so the loop must
        // count every entry, including ones with nothing to draw.
        const PieceId self = PieceId::Object(static_cast<int>(i));
        if (t == "Objects/SwitchDoor") {
            // The door's place is asked of the document by point id, not read from the overrides
            // here, so the line ends where the document puts the door in the world.
            const Vec2 door = doc_.Position(self.Point(PieceId::Points::Door, 0));
            d.Line(at(p), at(door), 3, LINK);
            d.Ring(at(door), sel ? 9.0f : 6.0f, 2, LINK);
            if (sel) d.Disc(at(door), 5, LINK);
            d.Text(S("editor.canvas.door"), 13, LINK, {at(door).x + 10, at(door).y - 18});
        }
        if (ov.contains("occupant") && ov["occupant"].is_number_integer()) {
            // The occupant is an index into the same array. A negative number turns into a huge
            // size_t, so the range test below rejects it along with indices past the end.
            const size_t k = ov["occupant"].get<size_t>();
            if (k < objects.size()) {
                d.Line(at(p), at(V2(objects[k]["position"])), 3, LINK);
                d.Text(S("editor.canvas.occupant"), 13, LINK, {at(p).x + 10, at(p).y - 26});
            }
        }
        // Patrol points and platform nodes, as the document places them in the world.
        for (const auto& [key, list] : {std::pair{"points", PieceId::Points::Patrol}, std::pair{"nodes", PieceId::Points::Nodes}}) {
            if (!ov.contains(key) || !ov[key].is_array()) continue;
            Vec2 prev{};
            for (size_t k = 0; k < ov[key].size(); ++k) {
                const Vec2 q = doc_.Position(self.Point(list, static_cast<int>(k)));
                // The path stays open: each point joins the one before it, and the last is not
                // joined back to the first.
                if (k > 0) d.Line(at(prev), at(q), 2, PATH);
                d.Disc(at(q), sel ? 6.0f : 3.5f, PATH);
                if (sel) d.Text(std::to_string(k + 1), 11, PATH, {at(q).x + 7, at(q).y - 16});
                prev = q;
            }
        }
    }

    // The hero's start: a marker facing the way the hero will.
    {
        const Vec2 h = at({level.heroPosition.x, level.heroPosition.y});
        // Only the sign of the rotation counts: 90 points the marker right, -90 left, and 0 right.
        const float facing = level.heroRotation.y >= 0 ? 1.0f : -1.0f;
        // Ring and pointer are sized in metres, so they zoom with the level; the pointer reaches
        // 0.8 from the centre and so sticks out 0.3 beyond the ring.
        d.Ring(h, 0.5f * ppm, 3, GOOD);
        d.Line(h, {h.x + facing * 0.8f * ppm, h.y}, 3, GOOD);
        d.Text(S("editor.canvas.start"), 13, GOOD, {h.x - 14, h.y - 0.5f * ppm - 18});
    }

    // Live checks: a marker and a short label each; sight lines drawn along what is seen.
    for (const LiveCheck& k : checks_) {
        // A sight line is a warning; every other kind of check is shown as an error. The list in
        // the panel makes the same choice and should change together with this.
        const bool severe = k.kind != LiveCheck::Kind::SightLine;
        const Color col = severe ? BAD : WARN;
        if (k.kind == LiveCheck::Kind::SightLine || k.kind == LiveCheck::Kind::IdleHurt)
            d.Line(at(k.from), at(k.to), 2, Color{col.r, col.g, col.b, 0.7f});
        const Vec2 m = at(k.at);
        d.Disc(m, 9, col);
        d.Text("!", 14, Color{0.05f, 0.05f, 0.08f, 1}, {m.x - 2, m.y - 9});
        // Measured at the size it is drawn with, so the dark backing fits: it is 8 pixels wider
        // than the text, which starts 4 pixels in.
        const Vec2 size = d.Measure(k.label, 12);
        d.Rect(m.x + 12, m.y - 9, size.x + 8, size.y + 2, Color{0.05f, 0.05f, 0.08f, 0.8f});
        d.Text(k.label, 12, col, {m.x + 16, m.y - 8});
    }

    // The solver's winning line: each shot's aim from where the hero was, numbered, and its flight.
    for (size_t i = 0; i < view_.shots.size(); ++i) {
        const auto& s = view_.shots[i];
        // Starts at the second point, so a flight with fewer than two points draws nothing.
        for (size_t k = 1; k < s.flight.size(); ++k) d.Line(at(s.flight[k - 1]), at(s.flight[k]), 3, ACCENT);
        const Vec2 a = at(s.from), b = at(s.aimTo);
        d.Line(a, b, 2, Color{1, 1, 1, 0.9f});
        d.Disc(b, 5, Color{1, 1, 1, 0.9f});
        d.Disc(a, 11, ACCENT);
        d.Text(std::to_string(i + 1), 15, Color{0.05f, 0.05f, 0.08f, 1}, {a.x - 4, a.y - 9});
    }

    // The selection, by the document's bounds of each piece.
    for (const PieceId& p : selection_) {
        // A point is marked by a ring of fixed pixel size instead of a frame from its bounds, and
        // gets no name label.
        if (p.IsPoint()) {
            d.Ring(at(doc_.Position(p)), 10, 2, SELECT);
            continue;
        }
        const game::editor::Rect r = doc_.Bounds(p);
        // The world's upper edge is the top on screen, so the corners pair min.x with max.y and
        // max.x with min.y. The frame is then widened by 2 pixels on each side to stay clear of
        // the piece.
        const Vec2 a = at({r.min.x, r.max.y}), b = at({r.max.x, r.min.y});
        d.Frame(a.x - 2, a.y - 2, b.x - a.x + 4, b.y - a.y + 4, 2, SELECT);
        if (p.kind == PieceId::Kind::Object && static_cast<size_t>(p.index) < level.objects.size())
            d.Text(Short(level.objects[static_cast<size_t>(p.index)].templateName), 13, SELECT, {a.x, b.y + 3});
    }

    // Tools in progress.
    if (boxSelecting_ && leftDown_) {
        // Minimum and absolute difference let the drag go in any direction: from (300, 200) to
        // (250, 260) gives a box at (250, 200), 50 wide and 60 high.
        const float x = std::min(pressAt_.x, pointer_.x), y = std::min(pressAt_.y, pointer_.y);
        const float w = std::abs(pointer_.x - pressAt_.x), h = std::abs(pointer_.y - pressAt_.y);
        d.Rect(x, y, w, h, Color{0.3f, 0.75f, 1, 0.12f});
        d.Frame(x, y, w, h, 1, SELECT);
    }
    if (tool_ == Tool::Box && leftDown_) {
        // The corners pass through Snap in world space and back to pixels, so the preview shows
        // the snapped box and not the raw pointer.
        const Vec2 a = at(Snap(c.ScreenToWorld(pressAt_))), b = at(Snap(c.ScreenToWorld(pointer_)));
        d.Frame(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y), 2, ACCENT);
    }
    if (tool_ == Tool::Polygon) {
        for (size_t k = 0; k < polygon_.size(); ++k) {
            d.Disc(at(polygon_[k]), 5, ACCENT);
            if (k > 0) d.Line(at(polygon_[k - 1]), at(polygon_[k]), 2, ACCENT);
        }
        // A thinner line leads from the last placed corner to where the next one would snap. No
        // closing edge is drawn.
        if (!polygon_.empty()) d.Line(at(polygon_.back()), at(Snap(c.ScreenToWorld(pointer_))), 1, ACCENT);
    }

    // Palette: the templates in three columns, each picture with its name under it.
    d.Rect(0, TOP, PALETTE_W, H - TOP - BOTTOM, PANEL);
    d.Rect(PALETTE_W - 1, TOP, 1, H - TOP - BOTTOM, PANEL_LINE);
    d.Text(S("editor.palette.title"), 13, ACCENT, {8, TOP + 6});
    {
        // A cell is 182 / 3, about 60.7 pixels wide, and 68 high: the picture plus 16 for its
        // name.
        const float cellW = (PALETTE_W - 8) / PALETTE_COLUMNS, cellH = THUMB + 16;
        for (size_t i = 0; i < palette_.size(); ++i) {
            PaletteEntry& p = palette_[i];
            // The remainder picks the column and the integer quotient the row. Entry 4 is column
            // 1, row 1, so its picture sits at x = 4 + 60.67 + 4.33 = 69 and y = 34 + 28 + 68 =
            // 130. An entry without a texture keeps its place and its name.
            p.x = 4 + static_cast<float>(i % PALETTE_COLUMNS) * cellW + (cellW - THUMB) / 2;
            p.y = TOP + 28 + static_cast<float>(i / PALETTE_COLUMNS) * cellH;
            if (p.texture) {
                engine::Vertex v[4] = {{p.x, p.y, 255, 255, 255, 255, 0, 0},
                                       {p.x + THUMB, p.y, 255, 255, 255, 255, 1, 0},
                                       {p.x + THUMB, p.y + THUMB, 255, 255, 255, 255, 1, 1},
                                       {p.x, p.y + THUMB, 255, 255, 255, 255, 0, 1}};
                const int idx[6] = {0, 1, 2, 0, 2, 3};
                // The picture goes straight to the backend, past the queue of draw_. Flushing
                // first puts the panel background and earlier shapes beneath it; without this they
                // would be drawn later, over the picture.
                d.Flush();
                backend.DrawGeometry(v, 4, idx, 6, p.texture);
            }
            if (dragTemplate_ == p.name) d.Frame(p.x, p.y, THUMB, THUMB, 2, ACCENT);
            std::string name = Short(p.name);
            while (name.size() > 3 && d.Measure(name, 10).x > cellW - 2) name.pop_back();
            d.Text(name, 10, DIM, {p.x + THUMB / 2 - d.Measure(name, 10).x / 2, p.y + THUMB + 1});
        }
    }

    // Properties of the selection, each field with the reader's message under it when it has one.
    const float px = W - PANEL_W;
    d.Rect(px, TOP, PANEL_W, H - TOP - BOTTOM, PANEL);
    d.Rect(px, TOP, 1, H - TOP - BOTTOM, PANEL_LINE);
    d.Text(S("editor.properties.title"), 15, ACCENT, {px + 10, TOP + 6});
    float y = TOP + 32;
    // Two selected pieces still count as one when the second is a point, so a piece and its point
    // show the fields of the first. Any other multiple selection only shows the count.
    if (selection_.empty()) {
        d.Text(S("editor.properties.none"), 13, DIM, {px + 10, y});
    } else if (selection_.size() > 1 && !(selection_.size() == 2 && selection_[1].IsPoint())) {
        d.Text(game::Strings::Format("editor.properties.many", selection_.size()), 13, DIM, {px + 10, y});
    } else {
        const PieceId p = selection_[0];
        // The hero's title is the starting value; it stays for any kind the tests below do not
        // replace, and for an object index outside the level's list.
        std::string title = S("editor.properties.hero");
        if (p.kind == PieceId::Kind::Geometry)
            title = game::Strings::Format("editor.properties.geometry", p.index);
        else if (p.kind == PieceId::Kind::Object && static_cast<size_t>(p.index) < level.objects.size())
            title = Short(level.objects[static_cast<size_t>(p.index)].templateName) + "  #" + std::to_string(p.index);
        else if (p.kind == PieceId::Kind::CameraMin || p.kind == PieceId::Kind::CameraMax)
            title = S("editor.canvas.camera");
        d.Text(title, 15, TEXT, {px + 10, y});
        y += 26;
        // No row starts at or below this limit, since the checks and solver figures have a fixed
        // place at the foot of the panel. In a window 800 high the rows start at 92 and must start
        // above 624, which allows 14 rows without messages.
        for (size_t i = 0; i < fields_.size() && y < H - BOTTOM - 150; ++i) {
            Field& f = fields_[i];
            // Stores the top of the row, where the key is written; the value box begins 15 pixels
            // lower and is 20 high.
            f.y = y;
            const bool editing = editing_ == static_cast<int>(i);
            d.Text(f.key, 12, DIM, {px + 10, y});
            d.Rect(px + 10, y + 15, PANEL_W - 20, 20, editing ? Color{0.2f, 0.22f, 0.3f, 1} : Color{0.12f, 0.13f, 0.17f, 1});
            if (!f.error.empty()) d.Frame(px + 10, y + 15, PANEL_W - 20, 20, 1, BAD);
            const bool isDefault = !editing && f.value.empty();
            // While editing, the typed text is shown with a bar as its caret, even if it is empty.
            // Otherwise an empty value shows the default, dimmed.
            std::string shown = editing ? editText_ + "|" : (f.value.empty() ? f.shownDefault : f.value);
            // The loop below shortens from the end. The ellipsis takes three bytes in UTF-8, so
            // removing four drops the previous ellipsis and one more ASCII character: "abcdefgh"
            // becomes "abcd…", then "abc…".
            if (shown.empty()) shown = "-";
            while (shown.size() > 4 && d.Measure(shown, 12).x > PANEL_W - 30) shown = shown.substr(0, shown.size() - 4) + "…";
            d.Text(shown, 12, editing ? ACCENT : (isDefault ? DIM : TEXT), {px + 14, y + 17});
            y += 40;
            if (!f.error.empty()) {
                // The reader's own words after the file name, wrapped to the panel.
                std::string msg = f.error;
                // Drops everything up to the first ": "; a message without one is shown whole.
                if (const size_t colon = msg.find(": "); colon != std::string::npos) msg = msg.substr(colon + 2);
                for (const std::string& line : Wrap(d, msg, 11, PANEL_W - 24)) {
                    // y has already moved on by 40, so the first line starts 36 below the row's
                    // top, just under the box that ends at 35. Each line pushes the next field
                    // down.
                    d.Text(line, 11, BAD, {px + 12, y - 4});
                    y += 14;
                }
                y += 4;
            }
        }
    }
    // The live checks as a list, and the solver's figures for the level as it is.
    {
        // Measured up from the bottom bar, whatever the fields above take. With H = 800 the title
        // is at 634 and the entries at 652, 666 and 680.
        float dy = H - BOTTOM - 140;
        d.Rect(px + 1, dy - 6, PANEL_W - 1, 1, PANEL_LINE);
        d.Text(game::Strings::Format("editor.checks.title", checks_.size()), 13, ACCENT, {px + 10, dy});
        dy += 18;
        // Lists the first three at most, while the title gives the full count.
        for (size_t i = 0; i < checks_.size() && i < 3; ++i) {
            d.Text(checks_[i].label, 11, checks_[i].kind == LiveCheck::Kind::SightLine ? WARN : BAD, {px + 12, dy});
            dy += 14;
        }
        // Restarts from a fixed offset, so the solver's figures do not move with the number of
        // checks.
        dy = H - BOTTOM - 62;
        d.Text(S("editor.solve.title"), 13, ACCENT, {px + 10, dy});
        dy += 18;
        const std::string line = !difficulty_.empty() ? difficulty_ : S("editor.solve.none");
        for (const std::string& l : Wrap(d, line, 11, PANEL_W - 24)) {
            d.Text(l, 11, difficulty_.empty() ? DIM : TEXT, {px + 12, dy});
            dy += 14;
        }
    }

    // Top bar: the tools and their keys, and the file.
    d.Rect(0, 0, W, TOP, PANEL);
    d.Rect(0, TOP - 1, W, 1, PANEL_LINE);
    // The order here is the order on screen. Each tool is as wide as its measured label plus 8
    // pixels on both sides, so translated labels need no change here.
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
    // x now stands after the last tool, so the key hints follow the labels however long they are.
    d.Text(S("editor.bar.keys"), 13, DIM, {x + 10, 9});
    {
        std::string file = options_.file.empty() ? S("editor.bar.untitled") : options_.file;
        // The mark is added before measuring, which keeps the text aligned to the right edge.
        if (doc_.Dirty()) file += " *";
        const float w = d.Measure(file, 13).x;
        d.Text(file, 13, doc_.Dirty() ? ACCENT : DIM, {W - w - 12, 9});
    }

    // Bottom bar: the last message, or the solver's progress while it runs.
    d.Rect(0, H - BOTTOM, W, BOTTOM, PANEL);
    if (Solving()) {
        const float bw = 260;
        d.Rect(10, H - BOTTOM + 7, bw, 12, Color{0.2f, 0.22f, 0.3f, 1});
        // The fill is a fraction of the 260 pixel track, so a progress of 0.5 fills 130.
        d.Rect(10, H - BOTTOM + 7, bw * solveProgress_, 12, ACCENT);
        d.Text(S("editor.status.solving") + "  " + solveDetail_, 13, TEXT, {bw + 22, H - BOTTOM + 5});
    } else {
        // An invalid document comes first, then a drawing error, and only then the ordinary
        // status. While the solver runs, none of the three is shown.
        const std::string problem = !doc_.Valid() ? doc_.Error() : drawError_;
        d.Text(problem.empty() ? status_ : problem, 13, !problem.empty() || statusError_ ? BAD : TEXT,
               {10, H - BOTTOM + 5});
    }
    {
        const std::string view = game::Strings::Format("editor.bar.view", static_cast<int>(std::round(c.visibleHeight)),
                                                       S(snap_ ? "editor.bar.snapOn" : "editor.bar.snapOff"));
        d.Text(view, 12, DIM, {W - d.Measure(view, 12).x - 12, H - BOTTOM + 6});
    }

    // The template being dragged in from the palette, at the pointer.
    if (!dragTemplate_.empty() && leftDown_) {
        // Drawn after the panels and bars, so the marker stays visible while it leaves the
        // palette.
        d.Ring(pointer_, 14, 3, ACCENT);
        d.Text(Short(dragTemplate_), 13, ACCENT, {pointer_.x + 16, pointer_.y - 8});
    }
    // Sends out what was queued since the last palette picture; without it those shapes would not
    // reach the screen in this pass.
    d.Flush();
}

}  // namespace app::editor
