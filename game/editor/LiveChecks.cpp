#include "game/editor/LiveChecks.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Resources.h"
#include "engine/platform/JsonFile.h"
#include "game/editor/EditorGeometry.h"
#include "game/editor/LevelDocument.h"
#include "game/gameplay/enemy/Detect.h"
#include "game/gameplay/enemy/normal/AxeNormalEnemy.h"
#include "game/gameplay/enemy/normal/BombNormalEnemy.h"
#include "game/gameplay/enemy/normal/GunNormalEnemy.h"
#include "game/gameplay/enemy/normal/SwordNormalEnemy.h"
#include "game/prefabs/enemies/EnemyTemplates.h"

namespace game::editor {
namespace {

using engine::Vec2;
using nlohmann::json;

// Touching is not overlapping. Pieces rest on and against each other (a box on the floor, a crate
// against a wall) and are placed to the centimetre, so one may sink up to TOUCH into another and still
// only touch it; sinking deeper is an overlap. Each pair is judged by that one depth: an object's
// footprint is pulled in by TOUCH against geometry (whose outline is exact), and two objects' footprints
// by half of it each. SLACK keeps a piece sunk exactly TOUCH on the touching side whatever float rounding
// makes of it (a 1 m box at y = 0.45 on a floor at 0 must not turn on its last bit).
constexpr float TOUCH = 0.05f;
constexpr float SLACK = 0.001f;
constexpr float HERO_RADIUS = 0.45f;  // the hero's body about its start point, a little inside its collider
constexpr float CELL = 0.25f;         // the reachability grid
constexpr size_t MAX_CELLS = 400000;

// Templates that are triggers or drawn effects: nothing rests on or in them.
bool Passable(const std::string& t) {
    return t == "Objects/KillObject" || t == "Objects/Blood" || t == "Objects/Laser" ||
           t == "Objects/LaserCouple" || t == "Objects/Spike" || t == "Objects/Dumbbell";
}

bool IsEnemy(const std::string& t) {
    return t.starts_with("Enemies/") || t.starts_with("Bosses/");
}

// The enemies' authored areas and weapons, as their factory reads them.
const json& EnemySettings() {
    static const json settings = [] {
        json j;
        if (!engine::JsonFile::Read(engine::Resources::ContentPath(EnemyTemplates::SETTINGS), j) ||
            !j.is_object())
            j = json::object();
        return j;
    }();
    return settings;
}

struct Area {
    Vec2 offset{0, 1.2f};
    float radius = 0, angle = 90, heightTarget = 0.5f;
};

bool AreaOf(const std::string& kind, const char* name, Area& out) {
    const json& s = EnemySettings();
    const auto kinds = s.find("kinds");
    if (kinds == s.end() || !kinds->contains(kind)) return false;
    const json& k = (*kinds)[kind];
    if (!k.contains("areas") || !k["areas"].contains(name)) return false;
    const json& a = k["areas"][name];
    if (a.contains("position") && a["position"].is_array() && a["position"].size() >= 2)
        out.offset = {a["position"][0].get<float>(), a["position"][1].get<float>()};
    out.radius = a.value("radius", 0.0f);
    out.angle = a.value("angle", 90.0f);
    out.heightTarget = a.value("heightTarget", 0.5f);
    return out.radius > 0;
}

float WeaponSpeed(const char* weapon, float def) {
    const json& s = EnemySettings();
    if (!s.contains("weapons") || !s["weapons"].contains(weapon)) return def;
    return s["weapons"][weapon].value("speed", def);
}

nlohmann::ordered_json AsTree(const LevelFile::Object& o) {
    nlohmann::ordered_json t;
    t["template"] = o.templateName;
    t["position"] = {o.position.x, o.position.y, o.position.z};
    t["rotation"] = {o.rotation.x, o.rotation.y, o.rotation.z};
    t["overrides"] = nlohmann::ordered_json::parse(o.overrides->dump());
    return t;
}

Rect Shrunk(Rect r, float by) {
    return {{r.min.x + by, r.min.y + by}, {r.max.x - by, r.max.y - by}};
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// The footprints as the overlap rule measures them (see TOUCH).
Rect AgainstGeometry(const Rect& footprint) {
    return Shrunk(footprint, TOUCH + SLACK);
}
Rect AgainstObject(const Rect& footprint) {
    return Shrunk(footprint, (TOUCH + SLACK) * 0.5f);
}

struct Room {
    const LevelFile& level;
    std::vector<std::vector<Vec2>> outlines;  // geometry, world
    std::vector<Rect> bounds;
    std::vector<Rect> footprints;  // objects
    std::vector<int> occupantOf;   // object → its crate's index (enemy inside), or -1

    explicit Room(const LevelFile& l) : level(l), occupantOf(l.objects.size(), -1) {
        for (const auto& s : l.geometry) {
            outlines.push_back(geom::Outline(s));
            bounds.push_back(geom::BoundsOf(outlines.back()));
        }
        for (size_t i = 0; i < l.objects.size(); ++i) {
            footprints.push_back(LevelDocument::Footprint(AsTree(l.objects[i])));
            const json& o = *l.objects[i].overrides;
            if (auto it = o.find("occupant");
                it != o.end() && it->is_number_unsigned() && it->get<size_t>() < l.objects.size())
                occupantOf[it->get<size_t>()] = static_cast<int>(i);
        }
    }
    bool InsideGeometry(const Rect& r) const {
        for (const auto& poly : outlines)
            if (geom::RectOverlaps(r, poly)) return true;
        return false;
    }
    // Whether a straight shot from a to b passes geometry or a solid object (other than `skip`).
    bool Blocked(Vec2 a, Vec2 b, int skip) const {
        for (const auto& poly : outlines)
            if (geom::SegmentHits(poly, a, b)) return true;
        for (size_t i = 0; i < footprints.size(); ++i) {
            const std::string& t = level.objects[i].templateName;
            if (static_cast<int>(i) == skip || Passable(t) || IsEnemy(t)) continue;
            const Rect& f = footprints[i];
            const std::vector<Vec2> box{f.min, {f.max.x, f.min.y}, f.max, {f.min.x, f.max.y}};
            if (geom::SegmentHits(box, a, b)) return true;
        }
        return false;
    }
};

void Overlaps(const Room& room, std::vector<LiveCheck>& out) {
    const LevelFile& l = room.level;
    for (size_t i = 0; i < l.objects.size(); ++i) {
        if (Passable(l.objects[i].templateName)) continue;
        const Rect f = AgainstObject(room.footprints[i]);
        const Rect inGeometry = AgainstGeometry(room.footprints[i]);
        for (size_t g = 0; g < room.outlines.size(); ++g)
            if (geom::RectOverlaps(inGeometry, room.outlines[g])) {
                out.push_back(
                    {LiveCheck::Kind::Overlap,
                     "in geometry",
                     (inGeometry.min + inGeometry.max) * 0.5f,
                     {PieceId::Object(static_cast<int>(i)), PieceId::Geometry(static_cast<int>(g))}});
                break;
            }
        for (size_t k = i + 1; k < l.objects.size(); ++k) {
            if (Passable(l.objects[k].templateName)) continue;
            // An enemy waits inside its crate.
            if (room.occupantOf[i] == static_cast<int>(k) || room.occupantOf[k] == static_cast<int>(i))
                continue;
            const Rect g = AgainstObject(room.footprints[k]);
            if (Overlap(f, g))
                out.push_back({LiveCheck::Kind::Overlap,
                               "overlap",
                               (Vec2{std::max(f.min.x, g.min.x), std::max(f.min.y, g.min.y)} +
                                Vec2{std::min(f.max.x, g.max.x), std::min(f.max.y, g.max.y)}) *
                                   0.5f,
                               {PieceId::Object(static_cast<int>(i)), PieceId::Object(static_cast<int>(k))}});
        }
    }
}

void HeroInside(const Room& room, std::vector<LiveCheck>& out) {
    const Vec2 h{room.level.heroPosition.x, room.level.heroPosition.y};
    const Rect body{h - Vec2{HERO_RADIUS, HERO_RADIUS}, h + Vec2{HERO_RADIUS, HERO_RADIUS}};
    LiveCheck c{LiveCheck::Kind::HeroInside, "hero start inside", h, {PieceId::Hero()}};
    for (size_t g = 0; g < room.outlines.size(); ++g) {
        const auto& poly = room.outlines[g];
        bool hit = geom::Inside(poly, h);
        for (size_t k = 0; k < poly.size() && !hit; ++k)
            hit = geom::DistanceToSegment(h, poly[k], poly[(k + 1) % poly.size()]) < HERO_RADIUS;
        if (hit) c.pieces.push_back(PieceId::Geometry(static_cast<int>(g)));
    }
    for (size_t i = 0; i < room.level.objects.size(); ++i)
        if (!Passable(room.level.objects[i].templateName) && Overlap(body, Shrunk(room.footprints[i], TOUCH)))
            c.pieces.push_back(PieceId::Object(static_cast<int>(i)));
    if (c.pieces.size() > 1) out.push_back(std::move(c));
}

// How soon, from play start, an enemy could hurt a hero who stays at the start: its attack area must
// hold the hero (as its vision cone tests it) and its shot or blow must get through. -1: it cannot.
float SecondsToHurt(const Room& room, size_t i, Vec2& from) {
    const LevelFile::Object& o = room.level.objects[i];
    const std::string kind = o.templateName.substr(o.templateName.find('/') + 1);
    const json& over = *o.overrides;
    if (over.value("inWoodenCrate", false) || room.occupantOf[i] >= 0) return -1;  // shut in until let out
    const bool left = over.value("direction", std::string("Right")) == "Left";
    const Vec2 p{o.position.x, o.position.y}, hero{room.level.heroPosition.x, room.level.heroPosition.y};
    const Vec2 axis{left ? -1.0f : 1.0f, 0};
    const auto sees = [&](const Area& a) {
        from = p + Vec2{a.offset.x * axis.x, a.offset.y};
        return Detect::IsInside(from, hero, axis, a.radius, a.angle) ||
               Detect::IsInside(from, hero + Vec2{0, a.heightTarget}, axis, a.radius, a.angle);
    };
    const auto dist = [&] { return std::sqrt(Vec2::Dot(hero - from, hero - from)); };
    Area a;
    float best = -1;
    const auto take = [&](float t) {
        if (t >= 0 && (best < 0 || t < best)) best = t;
    };
    if (kind == "GunNormalEnemy" || kind == "GunSwordNormalEnemy") {
        if (AreaOf(kind, "AttackArea", a) && sees(a) && !room.Blocked(from, hero, static_cast<int>(i)))
            take(GunNormalEnemy::FIRST_SHOT_DELAY + dist() / WeaponSpeed("Bullet", 10));
    } else if (kind == "AxeNormalEnemy") {
        if (AreaOf(kind, "AttackArea", a) && sees(a) && !room.Blocked(from, hero, static_cast<int>(i)))
            take(AxeNormalEnemy::FIRST_THROW_DELAY + dist() / WeaponSpeed("Axe", 8));
    } else if (kind == "BombNormalEnemy") {
        if (AreaOf(kind, "AttackArea", a) && sees(a) && !room.Blocked(from, hero, static_cast<int>(i)))
            take(BombNormalEnemy::FIRST_THROW_DELAY + dist() / WeaponSpeed("Bomb", 8));
    }
    // Blows: a sword in reach swings once its first delay has passed.
    if (kind == "SwordNormalEnemy" || kind == "GunSwordNormalEnemy") {
        const char* area = kind == "SwordNormalEnemy" ? "AttackArea" : "SwordArea";
        if (AreaOf(kind, area, a) && sees(a) && !room.Blocked(from, hero, static_cast<int>(i)))
            take(SwordNormalEnemy::FIRST_SWING_DELAY);
    }
    return best;
}

void SightLines(const Room& room, std::vector<LiveCheck>& out) {
    const Vec2 hero{room.level.heroPosition.x, room.level.heroPosition.y};
    for (size_t i = 0; i < room.level.objects.size(); ++i) {
        if (!room.level.objects[i].templateName.starts_with("Enemies/")) continue;
        Vec2 from;
        const float t = SecondsToHurt(room, i, from);
        if (t < 0) continue;
        const bool unfair = t < LiveChecks::IDLE_SECONDS;
        LiveCheck c{unfair ? LiveCheck::Kind::IdleHurt : LiveCheck::Kind::SightLine,
                    fmt::format("{} {:.1f} s", unfair ? "hurts idle hero" : "sees start", t),
                    from,
                    {PieceId::Object(static_cast<int>(i)), PieceId::Hero()}};
        c.secondsToHurt = t;
        c.from = from;
        c.to = hero;
        out.push_back(std::move(c));
    }
}

// Free space reached from the hero's start on a coarse grid: an enemy in a pocket the hero cannot get
// into (walled in, or buried in geometry) cannot be reached by flight or line. Objects (doors, boxes,
// timed walls) open up in play, so only geometry closes space.
void Unreachable(const Room& room, std::vector<LiveCheck>& out) {
    const LevelFile& l = room.level;
    std::vector<size_t> enemies;
    for (size_t i = 0; i < l.objects.size(); ++i)
        if (IsEnemy(l.objects[i].templateName)) enemies.push_back(i);
    if (enemies.empty() || room.outlines.empty()) return;
    Rect area = room.bounds[0];
    for (const Rect& b : room.bounds)
        area = {{std::min(area.min.x, b.min.x), std::min(area.min.y, b.min.y)},
                {std::max(area.max.x, b.max.x), std::max(area.max.y, b.max.y)}};
    const Vec2 hero{l.heroPosition.x, l.heroPosition.y};
    // Never wider than a room can sensibly be around the hero: the grid stays small.
    area.min = {std::max(area.min.x, hero.x - 100), std::max(area.min.y, hero.y - 100)};
    area.max = {std::min(area.max.x, hero.x + 100), std::min(area.max.y, hero.y + 200)};
    const int w = static_cast<int>(std::ceil((area.max.x - area.min.x) / CELL)) + 2;
    const int h = static_cast<int>(std::ceil((area.max.y - area.min.y) / CELL)) + 2;
    if (w <= 0 || h <= 0 || static_cast<size_t>(w) * static_cast<size_t>(h) > MAX_CELLS) return;
    const Vec2 origin = area.min - Vec2{CELL, CELL};
    const auto center = [&](int x, int y) {
        return origin + Vec2{(static_cast<float>(x) + 0.5f) * CELL, (static_cast<float>(y) + 0.5f) * CELL};
    };
    // 0 free, 1 solid, 2 reached.
    std::vector<uint8_t> cell(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    for (size_t g = 0; g < room.outlines.size(); ++g) {
        const Rect& b = room.bounds[g];
        const int x0 = std::max(0, static_cast<int>((b.min.x - origin.x) / CELL));
        const int x1 = std::min(w - 1, static_cast<int>((b.max.x - origin.x) / CELL));
        const int y0 = std::max(0, static_cast<int>((b.min.y - origin.y) / CELL));
        const int y1 = std::min(h - 1, static_cast<int>((b.max.y - origin.y) / CELL));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (geom::Inside(room.outlines[g], center(x, y))) cell[static_cast<size_t>(y * w + x)] = 1;
    }
    const auto at = [&](Vec2 p) {
        const int x = static_cast<int>((p.x - origin.x) / CELL),
                  y = static_cast<int>((p.y - origin.y) / CELL);
        return x >= 0 && y >= 0 && x < w && y < h ? y * w + x : -1;
    };
    const int start = at(hero);
    if (start < 0 || cell[static_cast<size_t>(start)] == 1) return;  // the hero-inside check says so
    std::vector<int> todo{start};
    cell[static_cast<size_t>(start)] = 2;
    while (!todo.empty()) {
        const int c = todo.back();
        todo.pop_back();
        const int x = c % w, y = c / w;
        const int next[4] = {x > 0 ? c - 1 : -1, x + 1 < w ? c + 1 : -1, y > 0 ? c - w : -1,
                             y + 1 < h ? c + w : -1};
        for (int n : next)
            if (n >= 0 && cell[static_cast<size_t>(n)] == 0) {
                cell[static_cast<size_t>(n)] = 2;
                todo.push_back(n);
            }
    }
    for (size_t i : enemies) {
        const Rect f = room.footprints[i];
        bool reached = false;
        for (float y = f.min.y; y <= f.max.y + 1e-4f && !reached; y += CELL / 2)
            for (float x = f.min.x; x <= f.max.x + 1e-4f && !reached; x += CELL / 2)
                if (const int c = at({x, y}); c >= 0 && cell[static_cast<size_t>(c)] == 2) reached = true;
        if (!reached)
            out.push_back({LiveCheck::Kind::Unreachable,
                           "unreachable",
                           (f.min + f.max) * 0.5f,
                           {PieceId::Object(static_cast<int>(i))}});
    }
}

}  // namespace

std::vector<LiveCheck> LiveChecks::Run(const LevelFile& level) {
    std::vector<LiveCheck> out;
    const Room room(level);
    Overlaps(room, out);
    HeroInside(room, out);
    SightLines(room, out);
    Unreachable(room, out);
    return out;
}

}  // namespace game::editor
