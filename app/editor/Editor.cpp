#include "Editor.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/SimScript.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/render/OffscreenRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RigidbodyPoseProvider.h"
#include "engine/ui/UiRenderer.h"
#include "game/GameSession.h"
#include "game/common/Strings.h"
#include "game/levels/LevelBuilder.h"
#include "game/levels/LevelReader.h"
#include "game/prefabs/bosses/BossTemplates.h"
#include "game/prefabs/enemies/EnemyTemplates.h"
#include "game/prefabs/objects/ObjectTemplates.h"

namespace app::editor {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;
using engine::Color;
using engine::Vec2;

namespace {

constexpr float TOP = 34, BOTTOM = 26, PALETTE_W = 190, PANEL_W = 320;
constexpr float ROW = 26, THUMB = 64;
constexpr int THUMB_PX = 96;

const Color PANEL{0.07f, 0.08f, 0.11f, 0.92f};
const Color PANEL_LINE{0.25f, 0.28f, 0.36f, 1};
const Color TEXT{0.92f, 0.93f, 0.96f, 1};
const Color DIM{0.62f, 0.65f, 0.72f, 1};
const Color ACCENT{0.98f, 0.78f, 0.20f, 1};
const Color BAD{1.0f, 0.35f, 0.32f, 1};
const Color GOOD{0.45f, 0.90f, 0.50f, 1};
const Color SELECT{0.30f, 0.75f, 1.0f, 1};
const Color GRID{1, 1, 1, 0.07f};
const Color GRID_MAJOR{1, 1, 1, 0.16f};

const std::vector<std::string>& PaletteNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n(std::begin(game::EnemyTemplates::KINDS), std::end(game::EnemyTemplates::KINDS));
        for (const char* b : {game::BossTemplates::GOBLIN, game::BossTemplates::BOMB_GOBLIN,
                              game::BossTemplates::VENOM, game::BossTemplates::DOCTER})
            n.push_back(b);
        using O = game::ObjectTemplates;
        for (const char* o : {O::WoodenBox, O::WoodenCrate, O::GroundBoxRow, O::WoodBridge, O::IronBar,
                              O::Dumbbell, O::Spike, O::KillObject, O::Laser, O::LaserCouple, O::SwitchDoor,
                              O::MovingPlatform, O::Rotator, O::TimedWall})
            n.push_back(o);
        return n;
    }();
    return names;
}

bool IsEnemy(const std::string& t) {
    return t.rfind("Enemies/", 0) == 0 || t.rfind("Bosses/", 0) == 0;
}

std::string ShortName(const std::string& t) {
    const size_t slash = t.find('/');
    std::string s = slash == std::string::npos ? t : t.substr(slash + 1);
    if (const size_t at = s.find("NormalEnemy"); at != std::string::npos) s.erase(at);
    return s;
}

std::string Str(const std::string& key) {
    return game::Strings::Get(key);
}

Vec2 ToVec2(const json& a, Vec2 def = {}) {
    if (!a.is_array() || a.size() < 2 || !a[0].is_number() || !a[1].is_number()) return def;
    return {a[0].get<float>(), a[1].get<float>()};
}

// Keeps a number short in the file: 2.5, not 2.5000000001.
double Tidy(float v) {
    return std::round(static_cast<double>(v) * 1000.0) / 1000.0;
}

json Point(Vec2 v, bool three) {
    json a = json::array({Tidy(v.x), Tidy(v.y)});
    if (three) a.push_back(0);
    return a;
}

std::string Compact(const json& j) {
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace

Editor::Editor(engine::RenderBackend& backend, const Options& options)
    : backend_(backend), options_(options), draw_(backend) {
    BuildPalette();
    canvas_ = std::make_unique<LevelCanvas>(backend_);
}

Editor::~Editor() {
    CancelSolve();
    StopPlay();
    canvas_.reset();
    for (const PaletteEntry& p : palette_)
        if (p.texture) backend_.DestroyTexture(p.texture);
}

engine::Vec2 Editor::WorldToScreen(engine::Vec2 w) const {
    return canvas_ ? canvas_->WorldToScreen(w) : w;
}

// ---------------------------------------------------------------------------------------------
// Document and history

void Editor::NewLevel() {
    doc_ = json::parse(R"({
  "version": 1,
  "name": "New level",
  "theme": "rooftops",
  "hero": {"position": [-3.5, 0.5, 0], "rotation": [0, 90, 0]},
  "camera": {"minPos": [0, 0, 0], "maxPos": [0, 6, 0]},
  "geometry": [
    {"type": "box", "position": [0, -3], "size": [11.5, 6], "tag": "Ground", "palette": "ground"},
    {"type": "box", "position": [-5.5, 6], "size": [0.5, 24], "tag": "Ground", "palette": "wall"},
    {"type": "box", "position": [5.5, 6], "size": [0.5, 24], "tag": "Ground", "palette": "wall"},
    {"type": "box", "position": [0, 16.5], "size": [11.5, 3], "tag": "Ground", "palette": "ceiling"}
  ],
  "objects": []
})");
}

bool Editor::Open(std::string& error) {
    if (options_.file.empty() || !fs::exists(options_.file)) {
        NewLevel();
        savedText_.clear();
        if (!options_.file.empty()) SetStatus(game::Strings::Format("editor.status.new", options_.file));
    } else {
        std::ifstream in(options_.file, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        const std::string text = ss.str();
        game::LevelFile check;
        if (!in || !game::LevelReader::Parse(text, options_.file, check, error)) {
            if (error.empty()) error = options_.file + ": cannot be read";
            return false;
        }
        doc_ = json::parse(text, nullptr, false);
        savedText_ = text;
        SetStatus(game::Strings::Format("editor.status.opened", options_.file));
    }
    Refresh();
    // The view starts on the hero's start, the whole room's height in sight.
    canvas_->centre = {0, level_.heroPosition.y + 6};
    canvas_->visibleHeight = std::max(22.0f, level_.cameraMaxPos.y - level_.cameraMinPos.y + 16);
    canvas_->centre.y = (level_.cameraMinPos.y + level_.cameraMaxPos.y) * 0.5f + 2;
    return true;
}

std::string Editor::DocText() const {
    // One geometry piece or object per line, as the shipped files are written.
    std::string out = "{\n";
    bool first = true;
    for (auto it = doc_.begin(); it != doc_.end(); ++it) {
        if (!first) out += ",\n";
        first = false;
        out += "  \"" + it.key() + "\": ";
        if ((it.key() == "geometry" || it.key() == "objects") && it->is_array() && !it->empty()) {
            out += "[\n";
            for (size_t i = 0; i < it->size(); ++i)
                out += "    " + (*it)[i].dump(-1, ' ', false, json::error_handler_t::replace) +
                       (i + 1 < it->size() ? ",\n" : "\n");
            out += "  ]";
        } else {
            out += it->dump(-1, ' ', false, json::error_handler_t::replace);
        }
    }
    out += "\n}\n";
    // nlohmann writes "a":1; the shipped files read "a": 1, [1, 2].
    std::string spaced;
    spaced.reserve(out.size() + out.size() / 8);
    bool inString = false;
    for (size_t i = 0; i < out.size(); ++i) {
        const char c = out[i];
        spaced += c;
        if (c == '"' && (i == 0 || out[i - 1] != '\\')) inString = !inString;
        if (!inString && (c == ':' || c == ',') && i + 1 < out.size() && out[i + 1] != '\n' && out[i + 1] != ' ')
            spaced += ' ';
    }
    return spaced;
}

bool Editor::Commit(const json& next, const std::string& what) {
    if (next == doc_) return false;
    if (what.empty() || what != mergeKey_ || undo_.empty()) undo_.push_back(Compact(doc_));
    mergeKey_ = what;
    redo_.clear();
    doc_ = next;
    Refresh();
    return true;
}

void Editor::Undo() {
    if (undo_.empty()) return SetStatus(Str("editor.status.nothingToUndo"));
    redo_.push_back(Compact(doc_));
    doc_ = json::parse(undo_.back());
    undo_.pop_back();
    mergeKey_.clear();
    Refresh();
    SetStatus(Str("editor.status.undone"));
}

void Editor::Redo() {
    if (redo_.empty()) return SetStatus(Str("editor.status.nothingToRedo"));
    undo_.push_back(Compact(doc_));
    doc_ = json::parse(redo_.back());
    redo_.pop_back();
    mergeKey_.clear();
    Refresh();
    SetStatus(Str("editor.status.redone"));
}

// Reads the document as the game would and redraws it; a document the reader refuses keeps the
// last good picture and shows the message.
void Editor::Refresh() {
    const std::string source = options_.file.empty() ? "new level" : options_.file;
    game::LevelFile next;
    std::string error;
    levelErrorField_.clear();
    if (!game::LevelReader::FromJson(nlohmann::json::parse(Compact(doc_)), source, next, error)) {
        levelError_ = error;
    } else {
        level_ = std::move(next);
        levelError_.clear();
        if (!canvas_->Rebuild(level_, error)) levelError_ = error;
    }
    if (!levelError_.empty()) {
        // "file: objects[3].overrides.health: …" → the field after the source.
        const std::string prefix = source + ": ";
        if (levelError_.rfind(prefix, 0) == 0) {
            const std::string rest = levelError_.substr(prefix.size());
            levelErrorField_ = rest.substr(0, rest.find(": "));
        }
    }
    // Pieces that no longer exist leave the selection.
    const int geometry = doc_.contains("geometry") ? static_cast<int>(doc_["geometry"].size()) : 0;
    const int objects = doc_.contains("objects") ? static_cast<int>(doc_["objects"].size()) : 0;
    std::erase_if(selection_, [&](const Piece& p) {
        return (p.kind == Piece::Kind::Geometry && p.index >= geometry) ||
               (p.kind == Piece::Kind::Object && p.index >= objects);
    });
    BuildFields();
}

bool Editor::Save() {
    if (options_.file.empty()) {
        SetStatus(Str("editor.status.noFile"), true);
        return false;
    }
    const std::string text = DocText();
    game::LevelFile check;
    std::string error;
    if (!game::LevelReader::Parse(text, options_.file, check, error)) {
        SetStatus(game::Strings::Format("editor.status.refused", error), true);
        return false;
    }
    if (!levelError_.empty()) {
        SetStatus(game::Strings::Format("editor.status.refused", levelError_), true);
        return false;
    }
    std::error_code ec;
    if (const fs::path parent = fs::path(options_.file).parent_path(); !parent.empty())
        fs::create_directories(parent, ec);
    // Written beside and renamed over, so a failed write never leaves half a level.
    const std::string tmp = options_.file + ".saving";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) {
            SetStatus(game::Strings::Format("editor.status.cannotWrite", options_.file), true);
            return false;
        }
    }
    fs::rename(tmp, options_.file, ec);
    if (ec) {
        SetStatus(game::Strings::Format("editor.status.cannotWrite", options_.file), true);
        return false;
    }
    savedText_ = text;
    std::string note = game::Strings::Format("editor.status.saved", options_.file);
    // The solution found for exactly this level goes beside it, where the solution tests look.
    if (!solution_.empty() && solutionFor_ == text) {
        const fs::path p(options_.file);
        const fs::path out = p.parent_path() / "solutions" / (p.stem().string() + ".jsonl");
        fs::create_directories(out.parent_path(), ec);
        std::ofstream s(out, std::ios::binary | std::ios::trunc);
        s << solution_;
        if (s.flush())
            note += " " + game::Strings::Format("editor.status.savedSolution", out.string());
    }
    SetStatus(note);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Pieces

engine::Vec2 Editor::PiecePosition(const json& doc, const Piece& p) const {
    switch (p.kind) {
        case Piece::Kind::Hero:
            return ToVec2(doc["hero"]["position"]);
        case Piece::Kind::Geometry:
            return ToVec2(doc["geometry"][static_cast<size_t>(p.index)]["position"]);
        case Piece::Kind::Object:
            return ToVec2(doc["objects"][static_cast<size_t>(p.index)]["position"]);
    }
    return {};
}

void Editor::SetPiecePosition(json& doc, const Piece& p, engine::Vec2 v) const {
    switch (p.kind) {
        case Piece::Kind::Hero:
            doc["hero"]["position"] = Point(v, true);
            break;
        case Piece::Kind::Geometry:
            doc["geometry"][static_cast<size_t>(p.index)]["position"] = Point(v, false);
            break;
        case Piece::Kind::Object: {
            json& o = doc["objects"][static_cast<size_t>(p.index)];
            o["position"] = Point(v, o["position"].is_array() && o["position"].size() == 3);
            break;
        }
    }
}

// Everything under a world point, topmost first: objects, then the hero, then geometry.
std::vector<Editor::Piece> Editor::HitAll(engine::Vec2 w) const {
    std::vector<Piece> hits;
    const int objects = static_cast<int>(level_.objects.size());
    for (int i = objects - 1; i >= 0; --i) {
        const auto& o = level_.objects[static_cast<size_t>(i)];
        const bool enemy = IsEnemy(o.templateName);
        // Enemies stand on their position; objects are centred on it.
        const float halfW = enemy ? 0.5f : 0.7f, lo = enemy ? 0 : -0.7f, hi = enemy ? 1.9f : 0.7f;
        if (w.x >= o.position.x - halfW && w.x <= o.position.x + halfW && w.y >= o.position.y + lo &&
            w.y <= o.position.y + hi)
            hits.push_back({Piece::Kind::Object, i});
    }
    if (std::abs(w.x - level_.heroPosition.x) < 0.5f && std::abs(w.y - level_.heroPosition.y) < 0.8f)
        hits.push_back({Piece::Kind::Hero, 0});
    for (int i = static_cast<int>(level_.geometry.size()) - 1; i >= 0; --i) {
        const auto& s = level_.geometry[static_cast<size_t>(i)];
        const float a = -s.rotation * 3.14159265f / 180.0f;
        const Vec2 d{w.x - s.position.x, w.y - s.position.y};
        const Vec2 l{d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a)};
        bool inside = false;
        if (s.kind == game::LevelFile::ShapeKind::Box) {
            inside = std::abs(l.x) <= s.size.x * 0.5f && std::abs(l.y) <= s.size.y * 0.5f;
        } else {
            for (size_t k = 0, j = s.points.size() - 1; k < s.points.size(); j = k++) {
                const Vec2 pk = s.points[k], pj = s.points[j];
                if ((pk.y > l.y) != (pj.y > l.y) && l.x < (pj.x - pk.x) * (l.y - pk.y) / (pj.y - pk.y) + pk.x)
                    inside = !inside;
            }
        }
        if (inside) hits.push_back({Piece::Kind::Geometry, i});
    }
    return hits;
}

bool Editor::Hit(engine::Vec2 w, Piece& out) const {
    const std::vector<Piece> hits = HitAll(w);
    if (hits.empty()) return false;
    out = hits.front();
    return true;
}

void Editor::PickBox(engine::Vec2 a, engine::Vec2 b) {
    const float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x), y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    selection_.clear();
    auto inside = [&](Vec2 p) { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; };
    for (size_t i = 0; i < level_.objects.size(); ++i)
        if (inside({level_.objects[i].position.x, level_.objects[i].position.y}))
            selection_.push_back({Piece::Kind::Object, static_cast<int>(i)});
    for (size_t i = 0; i < level_.geometry.size(); ++i)
        if (inside(level_.geometry[i].position)) selection_.push_back({Piece::Kind::Geometry, static_cast<int>(i)});
    if (inside({level_.heroPosition.x, level_.heroPosition.y})) selection_.push_back({Piece::Kind::Hero, 0});
    BuildFields();
}

// To the grid, and onto the nearest edge of another piece when one is closer than a grid step.
engine::Vec2 Editor::Snap(engine::Vec2 w) const {
    if (!snap_) return w;
    Vec2 s{std::round(w.x / grid_) * grid_, std::round(w.y / grid_) * grid_};
    float bestX = grid_ * 0.5f, bestY = grid_ * 0.5f;
    for (const auto& g : level_.geometry) {
        if (g.kind != game::LevelFile::ShapeKind::Box || g.rotation != 0) continue;
        for (float ex : {g.position.x - g.size.x * 0.5f, g.position.x + g.size.x * 0.5f})
            if (std::abs(ex - w.x) < bestX) bestX = std::abs(ex - w.x), s.x = ex;
        for (float ey : {g.position.y - g.size.y * 0.5f, g.position.y + g.size.y * 0.5f})
            if (std::abs(ey - w.y) < bestY) bestY = std::abs(ey - w.y), s.y = ey;
    }
    return s;
}

void Editor::MoveSelection(engine::Vec2 delta, bool merge) {
    if (selection_.empty()) return;
    json next = merge ? moveStart_ : doc_;
    for (const Piece& p : selection_) {
        const Vec2 at = PiecePosition(next, p);
        SetPiecePosition(next, p, {at.x + delta.x, at.y + delta.y});
    }
    std::string key = "move";
    for (const Piece& p : selection_) key += ":" + std::to_string(static_cast<int>(p.kind)) + "/" + std::to_string(p.index);
    Commit(next, merge ? key : "");
}

void Editor::RotateSelection(float degrees) {
    json next = doc_;
    for (const Piece& p : selection_) {
        if (p.kind == Piece::Kind::Geometry) {
            json& g = next["geometry"][static_cast<size_t>(p.index)];
            g["rotation"] = Tidy(std::fmod((g.value("rotation", 0.0f) + degrees), 360.0f));
        } else if (p.kind == Piece::Kind::Object) {
            json& o = next["objects"][static_cast<size_t>(p.index)];
            json r = o.contains("rotation") ? o["rotation"] : json::array({0, 0, 0});
            if (!r.is_array() || r.size() != 3) r = json::array({0, 0, 0});
            r[2] = Tidy(std::fmod(r[2].get<float>() + degrees, 360.0f));
            o["rotation"] = r;
        }
    }
    if (Commit(next, "")) SetStatus(Str("editor.status.rotated"));
}

void Editor::FlipSelection() {
    json next = doc_;
    for (const Piece& p : selection_) {
        if (p.kind == Piece::Kind::Hero) {
            json& r = next["hero"]["rotation"];
            const float y = r.is_array() && r.size() == 3 ? r[1].get<float>() : 90;
            r = json::array({0, y > 0 ? -90 : 90, 0});
        } else if (p.kind == Piece::Kind::Object) {
            json& o = next["objects"][static_cast<size_t>(p.index)];
            if (IsEnemy(o.value("template", ""))) {
                json& ov = o["overrides"];
                if (!ov.is_object()) ov = json::object();
                ov["direction"] = ov.value("direction", "Right") == "Left" ? "Right" : "Left";
            } else {
                json r = o.contains("rotation") ? o["rotation"] : json::array({0, 0, 0});
                if (!r.is_array() || r.size() != 3) r = json::array({0, 0, 0});
                r[1] = r[1].get<float>() == 0 ? 180 : 0;
                o["rotation"] = r;
            }
        }
    }
    if (Commit(next, "")) SetStatus(Str("editor.status.flipped"));
}

void Editor::DuplicateSelection() {
    json next = doc_;
    std::vector<Piece> copies;
    for (const Piece& p : selection_) {
        if (p.kind == Piece::Kind::Hero) continue;
        const char* list = p.kind == Piece::Kind::Geometry ? "geometry" : "objects";
        json copy = next[list][static_cast<size_t>(p.index)];
        const Vec2 at = ToVec2(copy["position"]);
        copy["position"] = Point({at.x + 1, at.y}, copy["position"].size() == 3);
        // A copied crate does not share its occupant.
        if (copy.contains("overrides") && copy["overrides"].is_object()) copy["overrides"].erase("occupant");
        next[list].push_back(copy);
        copies.push_back({p.kind, static_cast<int>(next[list].size()) - 1});
    }
    if (Commit(next, "")) {
        selection_ = copies;
        BuildFields();
        SetStatus(Str("editor.status.duplicated"));
    }
}

void Editor::DeleteSelection() {
    json next = doc_;
    std::vector<int> geometry, objects;
    for (const Piece& p : selection_)
        (p.kind == Piece::Kind::Geometry ? geometry : objects).push_back(p.index);
    std::erase_if(objects, [&](int) { return false; });
    std::sort(geometry.rbegin(), geometry.rend());
    std::vector<int> gone;
    for (const Piece& p : selection_)
        if (p.kind == Piece::Kind::Object) gone.push_back(p.index);
    std::sort(gone.rbegin(), gone.rend());
    for (int g : geometry) next["geometry"].erase(static_cast<size_t>(g));
    for (int o : gone) next["objects"].erase(static_cast<size_t>(o));
    // Crate occupants name objects by index: renumber them past the removed ones, drop removed ones.
    for (json& o : next["objects"]) {
        if (!o.contains("overrides") || !o["overrides"].is_object() || !o["overrides"].contains("occupant")) continue;
        json& occ = o["overrides"]["occupant"];
        if (!occ.is_number_integer()) continue;
        int at = occ.get<int>();
        if (std::find(gone.begin(), gone.end(), at) != gone.end()) {
            o["overrides"].erase("occupant");
            continue;
        }
        at -= static_cast<int>(std::count_if(gone.begin(), gone.end(), [at](int g) { return g < at; }));
        occ = at;
    }
    if (Commit(next, "")) {
        selection_.clear();
        BuildFields();
        SetStatus(Str("editor.status.deleted"));
    }
}

void Editor::PlaceTemplate(const std::string& name, engine::Vec2 world) {
    json next = doc_;
    json o = json::object();
    o["template"] = name;
    o["position"] = Point(Snap(world), true);
    if (name.rfind("Enemies/", 0) == 0)
        o["overrides"] = json::object({{"direction", world.x > level_.heroPosition.x ? "Left" : "Right"}});
    if (!next["objects"].is_array()) next["objects"] = json::array();
    next["objects"].push_back(o);
    if (Commit(next, "")) {
        selection_ = {{Piece::Kind::Object, static_cast<int>(next["objects"].size()) - 1}};
        BuildFields();
        SetStatus(game::Strings::Format("editor.status.placed", ShortName(name)));
    }
}

// The link tool: a switch's door goes where the click is; a crate takes the clicked enemy inside.
void Editor::LinkTo(engine::Vec2 world) {
    if (selection_.size() != 1 || selection_[0].kind != Piece::Kind::Object) {
        SetStatus(Str("editor.status.linkNeedsOne"), true);
        return;
    }
    const size_t at = static_cast<size_t>(selection_[0].index);
    json next = doc_;
    json& o = next["objects"][at];
    const std::string t = o.value("template", "");
    if (!o.contains("overrides") || !o["overrides"].is_object()) o["overrides"] = json::object();
    if (t == game::ObjectTemplates::SwitchDoor) {
        const Vec2 from = ToVec2(o["position"]);
        const Vec2 door = Snap(world);
        o["overrides"]["doorOffset"] = json::array({Tidy(door.x - from.x), Tidy(door.y - from.y)});
        if (Commit(next, "")) SetStatus(Str("editor.status.linkedDoor"));
    } else if (t == game::ObjectTemplates::WoodenCrate) {
        Piece hit;
        const std::vector<Piece> hits = HitAll(world);
        auto enemy = std::find_if(hits.begin(), hits.end(), [&](const Piece& p) {
            return p.kind == Piece::Kind::Object &&
                   level_.objects[static_cast<size_t>(p.index)].templateName.rfind("Enemies/", 0) == 0;
        });
        if (enemy == hits.end()) {
            SetStatus(Str("editor.status.pickEnemy"), true);
            return;
        }
        o["overrides"]["occupant"] = enemy->index;
        json& e = next["objects"][static_cast<size_t>(enemy->index)];
        if (!e.contains("overrides") || !e["overrides"].is_object()) e["overrides"] = json::object();
        e["overrides"]["inWoodenCrate"] = true;
        if (Commit(next, "")) SetStatus(Str("editor.status.linkedOccupant"));
    } else {
        SetStatus(Str("editor.status.linkNeedsOne"), true);
        return;
    }
    tool_ = Tool::Select;
}

void Editor::CommitField(const std::string& key, const std::string& text) {
    if (selection_.size() != 1) return;
    const Piece p = selection_[0];
    auto value = json::parse(text, nullptr, false);
    if (value.is_discarded()) {
        // A bare word is a text value ("Left").
        value = text;
    }
    json next = doc_;
    json* target = nullptr;
    if (p.kind == Piece::Kind::Hero)
        target = &next["hero"];
    else if (p.kind == Piece::Kind::Geometry)
        target = &next["geometry"][static_cast<size_t>(p.index)];
    else
        target = &next["objects"][static_cast<size_t>(p.index)];
    if (key.rfind("overrides.", 0) == 0) {
        json& ov = (*target)["overrides"];
        if (!ov.is_object()) ov = json::object();
        if (text.empty())
            ov.erase(key.substr(10));
        else
            ov[key.substr(10)] = value;
        if (ov.empty()) target->erase("overrides");
    } else if (text.empty()) {
        target->erase(key);
    } else {
        (*target)[key] = value;
    }
    Commit(next, "");
}

// ---------------------------------------------------------------------------------------------
// Panels

void Editor::BuildPalette() {
    // Each template drawn once, as in play, on a small offscreen surface of its own: the picture
    // in the palette is the template's real look.
    engine::OffscreenRenderBackend thumb(THUMB_PX, THUMB_PX);
    if (!thumb.IsOk()) return;
    {
        LevelCanvas canvas(thumb);
        canvas.showBackdrop = false;
        canvas.SetBackground({0.16f, 0.18f, 0.24f, 1});
        std::vector<uint8_t> rgba(static_cast<size_t>(THUMB_PX) * THUMB_PX * 4);
        for (const std::string& name : PaletteNames()) {
            game::LevelFile level;
            level.source = "palette";
            level.cameraMaxPos = {0, 0, 0};
            game::LevelFile::Object o;
            o.templateName = name;
            // Enemies face the viewer's right, as a placed one does.
            o.overrides = std::make_shared<nlohmann::json>(
                name.rfind("Enemies/", 0) == 0 ? nlohmann::json{{"direction", "Right"}} : nlohmann::json::object());
            level.objects.push_back(o);
            std::string error;
            canvas.Rebuild(level, error);
            const bool enemy = IsEnemy(name);
            const bool big = name.rfind("Bosses/", 0) == 0;
            canvas.centre = {0.0f, enemy ? (big ? 1.6f : 1.0f) : 0.0f};
            canvas.visibleHeight = big ? 4.0f : (enemy ? 2.4f : 3.2f);
            canvas.Draw([](engine::RenderBackend&, const engine::Camera*) {});
            for (int y = 0; y < THUMB_PX; ++y)
                for (int x = 0; x < THUMB_PX; ++x) {
                    const engine::Rgba8 p = thumb.GetPixel(x, y);
                    uint8_t* d = &rgba[(static_cast<size_t>(y) * THUMB_PX + x) * 4];
                    d[0] = p.r, d[1] = p.g, d[2] = p.b, d[3] = 255;
                }
            palette_.push_back({name, backend_.CreateTexture(THUMB_PX, THUMB_PX, rgba.data()), 0});
        }
    }
}

void Editor::BuildFields() {
    fields_.clear();
    editing_ = -1;
    if (selection_.size() != 1) return;
    const Piece p = selection_[0];
    const json* src = nullptr;
    std::string field;
    if (p.kind == Piece::Kind::Hero) {
        src = &doc_["hero"];
        field = "hero";
    } else if (p.kind == Piece::Kind::Geometry) {
        src = &doc_["geometry"][static_cast<size_t>(p.index)];
        field = "geometry[" + std::to_string(p.index) + "]";
    } else {
        src = &doc_["objects"][static_cast<size_t>(p.index)];
        field = "objects[" + std::to_string(p.index) + "]";
    }
    auto add = [&](const std::string& key, const std::string& label, const json* v) {
        Field f;
        f.key = key;
        f.label = label;
        f.value = v ? Compact(*v) : "";
        // The reader's message belongs to the field it names.
        if (!levelErrorField_.empty() &&
            (levelErrorField_ == field + "." + key || levelErrorField_.rfind(field + "." + key + "[", 0) == 0 ||
             levelErrorField_.rfind(field + "." + key + ".", 0) == 0))
            f.error = levelError_;
        fields_.push_back(std::move(f));
    };
    for (auto it = src->begin(); it != src->end(); ++it) {
        if (it.key() == "overrides" || it.key() == "template") continue;
        add(it.key(), it.key(), &*it);
    }
    if (p.kind == Piece::Kind::Object) {
        const json& ov = src->contains("overrides") ? (*src)["overrides"] : json::object();
        if (ov.is_object())
            for (auto it = ov.begin(); it != ov.end(); ++it) add("overrides." + it.key(), it.key(), &*it);
        // Keys the template reads that are not set yet, so they can be typed in.
        const std::string t = src->value("template", "");
        std::vector<std::string> known;
        if (t.rfind("Enemies/", 0) == 0) known = {"direction", "movable", "health", "points"};
        if (t == game::ObjectTemplates::SwitchDoor) known = {"doorOffset", "size"};
        if (t == game::ObjectTemplates::WoodenCrate) known = {"occupant"};
        if (t == game::ObjectTemplates::MovingPlatform) known = {"nodes", "size", "maxSpeed"};
        if (t == game::ObjectTemplates::Laser || t == game::ObjectTemplates::LaserCouple)
            known = {"timeGreen", "timeYellow", "timeRed"};
        if (t == game::ObjectTemplates::TimedWall) known = {"lifetime"};
        for (const std::string& k : known)
            if (!ov.is_object() || !ov.contains(k)) add("overrides." + k, k, nullptr);
    }
    // A message about this piece that names no listed field shows on the first row.
    if (!levelErrorField_.empty() && levelErrorField_.rfind(field, 0) == 0 && !fields_.empty() &&
        std::none_of(fields_.begin(), fields_.end(), [](const Field& f) { return !f.error.empty(); }))
        fields_.front().error = levelError_;
}

bool Editor::InPalette(engine::Vec2 px) const {
    return px.x < PALETTE_W && px.y > TOP && px.y < backend_.Height() - BOTTOM;
}

bool Editor::InPanel(engine::Vec2 px) const {
    return px.x > backend_.Width() - PANEL_W && px.y > TOP && px.y < backend_.Height() - BOTTOM;
}

void Editor::ClickPanel(engine::Vec2 px) {
    for (size_t i = 0; i < fields_.size(); ++i)
        if (px.y >= fields_[i].y && px.y < fields_[i].y + ROW * 2) {
            // A true/false value flips on a click; anything else is typed.
            if (fields_[i].value == "true" || fields_[i].value == "false") {
                CommitField(fields_[i].key, fields_[i].value == "true" ? "false" : "true");
                return;
            }
            editing_ = static_cast<int>(i);
            editText_ = fields_[i].value;
            return;
        }
}

// ---------------------------------------------------------------------------------------------
// Input

void Editor::Handle(const EditorInput& in) {
    if (in.kind == EditorInput::Kind::PointerMove || in.kind == EditorInput::Kind::PointerDown ||
        in.kind == EditorInput::Kind::PointerUp || in.kind == EditorInput::Kind::Wheel)
        pointer_ = in.at;
    if (session_) {
        // While playing, the pointer is the finger and Esc returns to editing.
        if (in.kind == EditorInput::Kind::KeyDown && in.key == "escape") return StopPlay();
        engine::InputSystem* input = engine::InputSystem::Current();
        if (!input || in.button != EditorInput::Button::Left) return;
        const Vec2 px{in.at.x, static_cast<float>(backend_.Height()) - in.at.y};
        if (in.kind == EditorInput::Kind::PointerDown) input->PointerDown(px);
        if (in.kind == EditorInput::Kind::PointerMove) input->PointerMove(px);
        if (in.kind == EditorInput::Kind::PointerUp) input->PointerUp(px);
        return;
    }
    const Vec2 world = canvas_->ScreenToWorld(in.at);
    switch (in.kind) {
        case EditorInput::Kind::Text:
            if (editing_ >= 0) editText_ += in.text;
            return;
        case EditorInput::Kind::KeyUp:
            if (in.key == "space") spaceHeld_ = false;
            return;
        case EditorInput::Kind::KeyDown: {
            const std::string& k = in.key;
            if (editing_ >= 0) {
                if (k == "return" || k == "enter" || k == "keypad enter") {
                    const std::string key = fields_[static_cast<size_t>(editing_)].key;
                    editing_ = -1;
                    CommitField(key, editText_);
                } else if (k == "escape") {
                    editing_ = -1;
                } else if (k == "backspace" && !editText_.empty()) {
                    // One UTF-8 character back.
                    size_t n = editText_.size() - 1;
                    while (n > 0 && (static_cast<unsigned char>(editText_[n]) & 0xC0) == 0x80) --n;
                    editText_.erase(n);
                }
                return;
            }
            if (in.ctrl && k == "z" && !in.shift) return Undo();
            if (in.ctrl && (k == "y" || (k == "z" && in.shift))) return Redo();
            if (in.ctrl && k == "s") {
                Save();
                return;
            }
            if (in.ctrl && k == "d") return DuplicateSelection();
            if (in.ctrl && k == "g") {
                snap_ = !snap_;
                return SetStatus(Str(snap_ ? "editor.status.snapOn" : "editor.status.snapOff"));
            }
            if (in.ctrl) return;
            if (k == "space") spaceHeld_ = true;
            if (k == "delete" || k == "backspace") return DeleteSelection();
            if (k == "r") return RotateSelection(in.shift ? -15.0f : 15.0f);
            if (k == "f") return FlipSelection();
            if (k == "p") return StartPlay();
            if (k == "s") return Solving() ? CancelSolve() : StartSolve();
            if (k == "v") tool_ = Tool::Select;
            if (k == "b") tool_ = Tool::Box;
            if (k == "g") {
                tool_ = Tool::Polygon;
                polygon_.clear();
            }
            if (k == "l") tool_ = Tool::Link;
            if (k == "escape") {
                if (Solving()) return CancelSolve();
                tool_ = Tool::Select;
                polygon_.clear();
                selection_.clear();
                BuildFields();
            }
            if ((k == "return" || k == "enter") && tool_ == Tool::Polygon && polygon_.size() >= 3) {
                // Points local to the first one, so the piece moves as one.
                json next = doc_;
                json points = json::array();
                for (const Vec2& p : polygon_) points.push_back(Point({p.x - polygon_[0].x, p.y - polygon_[0].y}, false));
                next["geometry"].push_back(json::object(
                    {{"type", "polygon"}, {"position", Point(polygon_[0], false)}, {"points", points}, {"palette", "ground"}}));
                polygon_.clear();
                if (Commit(next, "")) {
                    selection_ = {{Piece::Kind::Geometry, static_cast<int>(next["geometry"].size()) - 1}};
                    BuildFields();
                }
                tool_ = Tool::Select;
            }
            if (k == "home") {
                canvas_->centre = {0, (level_.cameraMinPos.y + level_.cameraMaxPos.y) * 0.5f + 2};
                canvas_->visibleHeight = std::max(22.0f, level_.cameraMaxPos.y - level_.cameraMinPos.y + 16);
            }
            return;
        }
        case EditorInput::Kind::Wheel: {
            // Zoom about the point under the pointer, so it stays put.
            const float factor = std::pow(0.85f, in.wheel);
            canvas_->visibleHeight *= factor;
            canvas_->ClampView();
            const Vec2 after = canvas_->ScreenToWorld(in.at);
            canvas_->centre = {canvas_->centre.x + world.x - after.x, canvas_->centre.y + world.y - after.y};
            return;
        }
        case EditorInput::Kind::PointerDown:
            pressAt_ = in.at;
            lastWorld_ = world;
            if (in.button != EditorInput::Button::Left || spaceHeld_) {
                panning_ = true;
                panFrom_ = in.at;
                return;
            }
            leftDown_ = true;
            if (in.at.y < TOP) return;
            if (InPalette(in.at)) {
                // Two columns: the entry's row by its top, its column by the press's x.
                const float cellW = (PALETTE_W - 12) / 2;
                for (size_t i = 0; i < palette_.size(); ++i)
                    if (in.at.y >= palette_[i].y && in.at.y < palette_[i].y + THUMB + 18 &&
                        static_cast<size_t>((in.at.x - 6) / cellW) == i % 2)
                        dragTemplate_ = palette_[i].name;
                return;
            }
            if (InPanel(in.at)) return ClickPanel(in.at);
            editing_ = -1;
            if (tool_ == Tool::Link) {
                leftDown_ = false;
                return LinkTo(world);
            }
            if (tool_ == Tool::Polygon) {
                polygon_.push_back(Snap(world));
                leftDown_ = false;
                return;
            }
            if (tool_ == Tool::Box) return;
            {
                Piece hit;
                if (Hit(world, hit)) {
                    const bool already = std::find(selection_.begin(), selection_.end(), hit) != selection_.end();
                    if (in.shift) {
                        if (already)
                            std::erase(selection_, hit);
                        else
                            selection_.push_back(hit);
                    } else if (!already) {
                        selection_ = {hit};
                    }
                    BuildFields();
                    moving_ = std::find(selection_.begin(), selection_.end(), hit) != selection_.end();
                    moveStart_ = doc_;
                    moveAnchor_ = PiecePosition(doc_, hit);
                    mergeKey_.clear();
                } else {
                    boxSelecting_ = true;
                }
            }
            return;
        case EditorInput::Kind::PointerMove:
            if (panning_) {
                const float ppm = canvas_->PixelsPerMetre();
                canvas_->centre = {canvas_->centre.x - (in.at.x - panFrom_.x) / ppm,
                                   canvas_->centre.y + (in.at.y - panFrom_.y) / ppm};
                canvas_->ClampView();
                panFrom_ = in.at;
                return;
            }
            if (leftDown_ && moving_) {
                const Vec2 start = canvas_->ScreenToWorld(pressAt_);
                const Vec2 target = Snap({moveAnchor_.x + world.x - start.x, moveAnchor_.y + world.y - start.y});
                MoveSelection({target.x - moveAnchor_.x, target.y - moveAnchor_.y}, true);
            }
            return;
        case EditorInput::Kind::PointerUp: {
            if (panning_) {
                panning_ = false;
                return;
            }
            if (!leftDown_) return;
            leftDown_ = false;
            const Vec2 start = canvas_->ScreenToWorld(pressAt_);
            if (!dragTemplate_.empty()) {
                const std::string name = dragTemplate_;
                dragTemplate_.clear();
                if (!InPalette(in.at) && !InPanel(in.at) && in.at.y > TOP) PlaceTemplate(name, world);
                return;
            }
            if (moving_) {
                moving_ = false;
                mergeKey_.clear();
                return;
            }
            if (boxSelecting_) {
                boxSelecting_ = false;
                if (std::abs(in.at.x - pressAt_.x) + std::abs(in.at.y - pressAt_.y) > 4) {
                    PickBox(start, world);
                } else {
                    selection_.clear();
                    BuildFields();
                }
                return;
            }
            if (tool_ == Tool::Box) {
                const Vec2 a = Snap(start), b = Snap(world);
                const float w = std::abs(b.x - a.x), h = std::abs(b.y - a.y);
                if (w < 0.05f || h < 0.05f) return;
                json next = doc_;
                next["geometry"].push_back(json::object({{"type", "box"},
                                                         {"position", Point({(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f}, false)},
                                                         {"size", json::array({Tidy(w), Tidy(h)})},
                                                         {"tag", "Ground"},
                                                         {"palette", "platform"}}));
                if (Commit(next, "")) {
                    selection_ = {{Piece::Kind::Geometry, static_cast<int>(next["geometry"].size()) - 1}};
                    BuildFields();
                }
            }
            return;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Play in place

void Editor::StartPlay() {
    if (!levelError_.empty()) return SetStatus(game::Strings::Format("editor.status.cannotPlay", levelError_), true);
    const std::string levelPath = options_.dataDir + "/play-level.json";
    const std::string scriptPath = options_.dataDir + "/play-start.jsonl";
    {
        std::ofstream(levelPath, std::ios::binary | std::ios::trunc) << DocText();
        // Straight from the home screen into the level, as a player's first tap would.
        std::ofstream(scriptPath, std::ios::binary | std::ios::trunc) << "{\"t\":3.125,\"tap\":\"HomeCanvas/Play\"}\n";
    }
    canvas_.reset();
    game::GameSession::Options o;
    o.dataDir = options_.dataDir + "/play";
    o.headless = true;
    o.screenWidth = backend_.Width();
    o.screenHeight = backend_.Height();
    o.levelFile = levelPath;
    int number = 1;
    if (const std::string stem = fs::path(options_.file).stem().string(); stem.rfind("level", 0) == 0)
        number = std::max(1, std::atoi(stem.c_str() + 5));
    o.storedValues = {{"CountTutorialFinish", "3"}, {"关卡", std::to_string(number)}};
    std::error_code ec;
    fs::remove_all(o.dataDir, ec);
    session_ = std::make_unique<game::GameSession>(o);
    playRender_ = std::make_unique<engine::RenderSystem>(backend_);
    playScript_ = std::make_unique<app::SimScript>();
    std::string error;
    playScript_->Load(scriptPath, error);
    SetStatus(Str("editor.status.playing"));
}

void Editor::StopPlay() {
    if (!session_) return;
    playScript_.reset();
    playRender_.reset();
    session_.reset();
    canvas_ = std::make_unique<LevelCanvas>(backend_);
    Refresh();
    SetStatus(Str("editor.status.backToEditing"));
}

// ---------------------------------------------------------------------------------------------
// Solving in the background: a child `webline solve` whose progress lines come through a pipe.

void Editor::StartSolve() {
    if (!levelError_.empty()) return SetStatus(game::Strings::Format("editor.status.cannotSolve", levelError_), true);
    solveLevel_ = options_.dataDir + "/solve-level.json";
    solveOut_ = options_.dataDir + "/solve-out.jsonl";
    const std::string text = DocText();
    std::ofstream(solveLevel_, std::ios::binary | std::ios::trunc) << text;
    std::error_code ec;
    fs::remove(solveOut_, ec);
    int number = 0;
    if (const std::string stem = fs::path(options_.file).stem().string(); stem.rfind("level", 0) == 0)
        number = std::max(1, std::atoi(stem.c_str() + 5));
    int fds[2];
    if (pipe(fds) != 0) return SetStatus(Str("editor.status.solveFailed"), true);
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return SetStatus(Str("editor.status.solveFailed"), true);
    }
    if (pid == 0) {
        // Its own process group, so cancelling ends the solver's workers too.
        setpgid(0, 0);
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        const int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0) dup2(devnull, STDERR_FILENO);
        std::vector<std::string> args = {options_.selfExe, "solve", "--level", solveLevel_, "--out", solveOut_,
                                         "--jobs", "2", "--progress"};
        if (number > 0) args.insert(args.end(), {"--number", std::to_string(number)});
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(options_.selfExe.c_str(), argv.data());
        _exit(127);
    }
    setpgid(pid, pid);
    close(fds[1]);
    fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    solvePid_ = pid;
    solveFd_ = fds[0];
    solveBuffer_.clear();
    solveProgress_ = 0;
    solveDetail_.clear();
    solutionFor_ = text;
    SetStatus(Str("editor.status.solving"));
}

void Editor::CancelSolve() {
    if (solvePid_ <= 0) return;
    kill(-solvePid_, SIGTERM);
    kill(solvePid_, SIGTERM);
    int status = 0;
    waitpid(solvePid_, &status, 0);
    close(solveFd_);
    solvePid_ = -1;
    solveFd_ = -1;
    SetStatus(Str("editor.status.solveCancelled"));
}

void Editor::PollSolve() {
    if (solvePid_ <= 0) return;
    char buf[4096];
    for (;;) {
        const ssize_t n = read(solveFd_, buf, sizeof buf);
        if (n <= 0) break;
        solveBuffer_.append(buf, static_cast<size_t>(n));
    }
    for (size_t nl; (nl = solveBuffer_.find('\n')) != std::string::npos;) {
        const std::string line = solveBuffer_.substr(0, nl);
        solveBuffer_.erase(0, nl + 1);
        if (line.rfind("progress ", 0) == 0) {
            const auto p = nlohmann::json::parse(line.substr(9), nullptr, false);
            if (p.is_object() && p.value("maxShots", 0) > 0) {
                const float byShots = static_cast<float>(p.value("shot", 0)) / static_cast<float>(p.value("maxShots", 1));
                const float byKills = p.value("enemies", 0) > 0 ? static_cast<float>(p.value("kills", 0)) /
                                                                        static_cast<float>(p.value("enemies", 1))
                                                                  : 0.0f;
                solveProgress_ = std::max(solveProgress_, std::min(0.95f, std::max(byShots, byKills * 0.9f)));
                solveDetail_ = game::Strings::Format("editor.solve.progress", p.value("shot", 0), p.value("kills", 0),
                                                     p.value("enemies", 0), p.value("tried", 0L));
            }
        } else if (line.find("difficulty") != std::string::npos || line.find("shot ") != std::string::npos ||
                   line.find("solved in") != std::string::npos) {
            if (line.find("solved in") != std::string::npos) difficulty_.clear();
            difficulty_ += (difficulty_.empty() ? "" : "\n") + line;
        }
    }
    int status = 0;
    if (waitpid(solvePid_, &status, WNOHANG) != solvePid_) return;
    close(solveFd_);
    solvePid_ = -1;
    solveFd_ = -1;
    const int rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (rc == 0) {
        std::ifstream in(solveOut_, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        LoadSolution(ss.str());
        solveProgress_ = 1;
        SetStatus(game::Strings::Format("editor.status.solved", shots_.size()));
    } else {
        solution_.clear();
        shots_.clear();
        SetStatus(Str(rc == 1 ? "editor.status.notSolved" : "editor.status.solveFailed"), true);
    }
}

void Editor::LoadSolution(const std::string& scriptText) {
    solution_ = scriptText;
    shots_.clear();
    // Each shot is a press at the screen's middle and a drag towards the aim.
    std::istringstream lines(scriptText);
    std::string line;
    while (std::getline(lines, line)) {
        const auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_object() || j.value("pointer", "") != "move") continue;
        const float dx = (j.value("x", 0.5f) - 0.5f) * 540.0f, dy = (j.value("y", 0.5f) - 0.5f) * 960.0f;
        const float len = std::sqrt(dx * dx + dy * dy);
        if (len < 1e-3f) continue;
        Shot s;
        s.to = {dx / len, dy / len};
        shots_.push_back(s);
    }
    // Where each shot leaves from is the hero's start for the first; the rest follow the flight.
    Vec2 at{level_.heroPosition.x, level_.heroPosition.y};
    for (Shot& s : shots_) {
        s.from = at;
        s.to = {at.x + s.to.x * 3, at.y + s.to.y * 3};
    }
}

// ---------------------------------------------------------------------------------------------
// Drawing

void Editor::SetStatus(const std::string& text, bool error) {
    status_ = text;
    statusError_ = error;
    if (error) engine::Log::Warning("<color=yellow>editor: " + text + "</color>");
}

void Editor::Frame(double dt) {
    PollSolve();
    if (session_) {
        std::string error;
        if (playScript_) playScript_->ApplyDue(engine::Time::realtimeSinceStartup(), error);
        session_->Frame(dt);
        DrawPlaying();
    } else {
        for (const std::string& p : pendingShots_) canvas_->RequestScreenshot(p);
        pendingShots_.clear();
        const int before = canvas_->ScreenshotsFailed();
        canvas_->Draw([this](engine::RenderBackend& b, const engine::Camera*) { DrawOverlay(b); });
        shotsFailed_ += canvas_->ScreenshotsFailed() - before;
    }
}

void Editor::DrawPlaying() {
    for (const std::string& p : pendingShots_) playRender_->RequestScreenshot(p);
    pendingShots_.clear();
    playRender_->SetUiPass([this](engine::RenderBackend& b, const engine::Camera*) {
        engine::UiRenderer::EmitScreenCanvases(playRender_->UiSink());
        Draw2D d(b);
        d.Rect(0, 0, static_cast<float>(b.Width()), 26, PANEL);
        d.Text(Str("editor.play.banner"), 15, ACCENT, {10, 4});
        d.Flush();
    });
    playRender_->RenderFrame();
    shotsFailed_ += playRender_->screenshotsFailed;
    playRender_->screenshotsFailed = 0;
}

}  // namespace app::editor
