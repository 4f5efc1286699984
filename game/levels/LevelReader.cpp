/*
 * Turns the text of a level file into a filled LevelFile, or into one error line that names the
 * source and the field. ReadFile loads the text and hands it to Parse, Parse builds the JSON tree
 * and hands it to FromJson, and FromJson walks the fields with the Read helpers. These share a Ctx
 * whose Fail writes the message and returns false, so the first bad field ends the read and leaves
 * the LevelFile partly filled. CheckTemplates is a separate later step, because it needs a lookup
 * function from its caller.
 */
#include "game/levels/LevelReader.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/physics/LayerMask.h"
#include "engine/platform/JsonFile.h"
#include "game/common/LayerGame.h"

namespace game {
namespace {

using nlohmann::json;

struct Palette {
    const char* name;
    // 0xRRGGBB, the same layout ReadColor makes from a "#5b5f6a" string, so either source can fill
    // Shape::color.
    uint32_t rgb;
};
// These names do double duty: PaletteColor turns them into a colour, and ThemeArt::DressShape
// looks them up as surface roles. Renaming one here means renaming it in the theme files and in
// DressShape's shadow test too.
constexpr Palette PALETTE[] = {
    {"ground", 0x5b5f6a}, {"wall", 0x474b56},  {"ceiling", 0x3d414c}, {"platform", 0x8a6b4a},
    {"wood", 0x9a7245},   {"metal", 0x8d949e}, {"danger", 0xb8423a},  {"accent", 0x4fa3c7},
};

struct LayerName {
    const char* name;
    int layer;
};
// The engine's built-in layers and the game's named ones (a fixed table: files are read on a worker).
constexpr LayerName LAYERS[] = {{"Default", engine::LayerMask::DEFAULT},
                                {"Ignore Raycast", engine::LayerMask::IGNORE_RAYCAST},
                                {"Player", LayerGame::PLAYER_LAYER},
                                {"Enemy", LayerGame::ENEMY_LAYER},
                                {"Piece", LayerGame::PIECE_LAYER}};

// Collects the first error with the file and field in front.
struct Ctx {
    // Both members are references, so the strings must outlive the Ctx; FromJson keeps one on its
    // stack for a single call.
    const std::string& source;
    std::string& error;
    // Returns false so that a reader can write "return c.Fail(...)". It overwrites the error, so
    // the first message survives only because each caller passes the false straight up.
    bool Fail(const std::string& field, const std::string& what) {
        error = source + ": " + field + ": " + what;
        return false;
    }
};

// A number that fits a float and lies within ±limit.
bool InRange(const json& v, double limit) {
    if (!v.is_number()) return false;
    // Compared as a double before anything narrows it: 1e300 is turned away here instead of
    // becoming infinity as a float.
    const double d = v.get<double>();
    return std::isfinite(d) && std::abs(d) <= limit;
}

// The g format drops trailing zeros, so the limit 3600.0 reads "3600" in a message.
std::string Limit(double limit) {
    return fmt::format("{:g}", limit);
}

// A value for a message: short, whatever it holds.
std::string Shown(const json& v) {
    // The replace handler matters: by default dump throws on a string that is not valid UTF-8, and
    // building an error message must not fail. An indent of -1 keeps the value on one line.
    std::string s = v.dump(-1, ' ', false, json::error_handler_t::replace);
    // 37 bytes plus the three dots make 40, the longest text returned.
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    return s;
}

// Writes out only after the check, so a rejected value leaves the field's default in place. The
// limit itself is accepted.
bool ReadNumber(Ctx& c, const json& v, const std::string& field, float& out, double limit) {
    if (!InRange(v, limit))
        return c.Fail(field, "expected a number from -" + Limit(limit) + " to " + Limit(limit));
    out = v.get<float>();
    return true;
}

// [x, y] or [x, y, z]; a missing z keeps the default.
bool ReadVec(Ctx& c, const json& v, const std::string& field, engine::Vec3& out, bool allowTwo = true,
             double limit = LevelFile::MAX_COORD) {
    // The array test comes first because objects have a size as well; the elements are looked at
    // only when the count is right.
    bool sizeOk = v.is_array() && (v.size() == 3 || (allowTwo && v.size() == 2));
    if (sizeOk)
        for (const json& e : v) sizeOk = sizeOk && InRange(e, limit);
    if (!sizeOk)
        return c.Fail(field, std::string(allowTwo ? "expected an array of 2 or 3 numbers"
                                                  : "expected an array of 3 numbers") +
                                 " from -" + Limit(limit) + " to " + Limit(limit));
    // All elements have passed by now, so out is never left half changed.
    out.x = v[0].get<float>();
    out.y = v[1].get<float>();
    if (v.size() == 3) out.z = v[2].get<float>();
    return true;
}

bool ReadVec2(Ctx& c, const json& v, const std::string& field, engine::Vec2& out,
              double limit = LevelFile::MAX_COORD) {
    // Unlike ReadVec, a third number is an error here, not an ignored z.
    if (!v.is_array() || v.size() != 2 || !InRange(v[0], limit) || !InRange(v[1], limit))
        return c.Fail(field, "expected an array of 2 numbers from -" + Limit(limit) + " to " + Limit(limit));
    out = {v[0].get<float>(), v[1].get<float>()};
    return true;
}

// Nesting depth of arrays and objects, without recursion (the value may come from anywhere).
bool DepthWithin(const json& root, int limit) {
    // The root counts as depth 1, so {"a": [1]} has depth 2 and a limit of 32 admits 32 containers
    // inside each other. The pointers refer into root, which stays unchanged during the walk.
    std::vector<std::pair<const json*, int>> todo{{&root, 1}};
    while (!todo.empty()) {
        auto [v, d] = todo.back();
        todo.pop_back();
        if (!v->is_structured()) continue;
        if (d > limit) return false;
        // Only containers are pushed, so a long array of plain numbers does not grow the work
        // list.
        for (const json& child : *v)
            if (child.is_structured()) todo.emplace_back(&child, d + 1);
    }
    return true;
}

// Orientation of c against the line a→b, exact enough in double for float inputs.
int Side(engine::Vec2 a, engine::Vec2 b, engine::Vec2 c) {
    // The cross product of a→b and a→c. With a (0,0), b (1,0) and c (0,1) it is 1, so c lies to
    // the left.
    const double v = (static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
                     (static_cast<double>(b.y) - a.y) * (static_cast<double>(c.x) - a.x);
    // Reduced to 1, 0 or -1, so that callers can compare and multiply sides.
    return (v > 0) - (v < 0);
}

// Tests only the bounding box of a and b, so the answer means something only for a p already known
// to lie on their line. SegmentsMeet calls it after a Side of 0.
bool OnSegment(engine::Vec2 a, engine::Vec2 b, engine::Vec2 p) {
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

bool SegmentsMeet(engine::Vec2 a, engine::Vec2 b, engine::Vec2 c, engine::Vec2 d) {
    const int s1 = Side(a, b, c), s2 = Side(a, b, d), s3 = Side(c, d, a), s4 = Side(c, d, b);
    // Each segment's ends fall on different sides of the other's line. For (0,0)-(2,2) against
    // (0,2)-(2,0) the sides are 1, -1 and -1, 1, so they cross.
    if (s1 != s2 && s3 != s4 && s1 * s2 <= 0 && s3 * s4 <= 0 && (s1 || s2 || s3 || s4)) return true;
    // What remains is an end point lying on the other segment, which also covers two segments that
    // overlap along one line.
    return (s1 == 0 && OnSegment(a, b, c)) || (s2 == 0 && OnSegment(a, b, d)) ||
           (s3 == 0 && OnSegment(c, d, a)) || (s4 == 0 && OnSegment(c, d, b));
}

// The outline's first pair of edges that cross or touch other than at their shared corner.
bool FindCrossing(const std::vector<engine::Vec2>& p, size_t& e1, size_t& e2) {
    const size_t n = p.size();
    // Compares each pair of edges once, where edge i runs from point i to the next. With the 64
    // points ReadShape allows that is 64 * 63 / 2 = 2016 pairs.
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j) {
            // The last edge ends at point 0, so it is a neighbour of the first one as well.
            const bool adjacent = j == i + 1 || (i == 0 && j == n - 1);
            const engine::Vec2 a = p[i], b = p[(i + 1) % n], c = p[j], d = p[(j + 1) % n];
            if (adjacent) {
                // Neighbours share one corner; they fail only when they fold back over each other.
                const engine::Vec2 shared = j == i + 1 ? b : a;
                // x and y are the far ends of the two edges, seen from the shared corner.
                const engine::Vec2 x = j == i + 1 ? a : b, y = j == i + 1 ? d : c;
                // On one line, a positive dot product means both edges leave the corner in the
                // same direction. For (0,0), (4,0), (2,0) it is -4 * -2 = 8, a fold; a straight
                // continuation gives a negative value and passes.
                if (Side(x, shared, y) == 0 &&
                    (static_cast<double>(x.x) - shared.x) * (static_cast<double>(y.x) - shared.x) +
                            (static_cast<double>(x.y) - shared.y) * (static_cast<double>(y.y) - shared.y) >
                        0) {
                    // The indexes are those of each edge's starting point, which the error message
                    // shows.
                    e1 = i, e2 = j;
                    return true;
                }
                continue;
            }
            // Also catches a point given twice in a row: the edges before and after the pair then
            // meet at that point.
            if (SegmentsMeet(a, b, c, d)) {
                e1 = i, e2 = j;
                return true;
            }
        }
    return false;
}

// Null means the key is absent. A key holding JSON null still returns a pointer, so it goes
// through the type checks and is reported instead of taking the default. The pointer lives as long
// as obj.
const json* Member(const json& obj, const char* key) {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

// Palette is read after color and writes the same rgb, so it wins when a shape gives both. With
// neither, rgb keeps its default.
bool ReadColor(Ctx& c, const json& shape, const std::string& field, uint32_t& rgb) {
    if (const json* col = Member(shape, "color")) {
        if (!col->is_string()) return c.Fail(field + ".color", "expected a colour like \"#5b5f6a\"");
        const std::string s = col->get<std::string>();
        // After this test exactly six hex digits follow the '#', so stoul below cannot throw.
        if (s.size() != 7 || s[0] != '#' ||
            s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
            return c.Fail(field + ".color", "expected a colour like \"#5b5f6a\", got \"" + s + "\"");
        rgb = static_cast<uint32_t>(std::stoul(s.substr(1), nullptr, 16));
    }
    if (const json* pal = Member(shape, "palette")) {
        if (!pal->is_string() || !LevelReader::PaletteColor(pal->get<std::string>(), rgb))
            return c.Fail(field + ".palette", "unknown palette name " + Shown(*pal));
    }
    return true;
}

bool ReadLayer(Ctx& c, const json& v, const std::string& field, int& layer) {
    if (v.is_number_integer()) {
        // Compared at full width before the cast to int; cast first, 4294967296 would turn into
        // layer 0. Unsigned values are tested as such because the largest of them do not fit an
        // int64_t.
        const bool inRange = v.is_number_unsigned() ? v.get<uint64_t>() <= 31
                                                    : v.get<int64_t>() >= 0 && v.get<int64_t>() <= 31;
        if (!inRange) return c.Fail(field, "layer must be 0 to 31, got " + Shown(v));
        layer = static_cast<int>(v.get<int64_t>());
        return true;
    }
    if (v.is_string())
        for (const LayerName& l : LAYERS)
            if (v.get<std::string>() == l.name) {
                layer = l.layer;
                return true;
            }
    // A number with a fraction part, even 2.0, is not an integer to the JSON library and ends up
    // here too.
    return c.Fail(field, "unknown layer " + Shown(v));
}

bool ReadShape(Ctx& c, const json& v, const std::string& field, LevelFile::Shape& s) {
    if (!v.is_object()) return c.Fail(field, "expected an object");
    const json* type = Member(v, "type");
    if (!type || !type->is_string()) return c.Fail(field + ".type", "expected \"box\" or \"polygon\"");
    const std::string t = type->get<std::string>();
    if (t == "box")
        s.kind = LevelFile::ShapeKind::Box;
    else if (t == "polygon")
        s.kind = LevelFile::ShapeKind::Polygon;
    else
        return c.Fail(field + ".type", "unknown shape type \"" + t + "\" (expected \"box\" or \"polygon\")");

    engine::Vec3 p;
    if (const json* pos = Member(v, "position")) {
        // A z is accepted and range-checked, then dropped, since a shape's position has only two
        // coordinates.
        if (!ReadVec(c, *pos, field + ".position", p)) return false;
    }
    s.position = {p.x, p.y};
    if (const json* r = Member(v, "rotation");
        r && !ReadNumber(c, *r, field + ".rotation", s.rotation, LevelFile::MAX_ROTATION))
        return false;
    if (const json* d = Member(v, "depth")) {
        if (!ReadNumber(c, *d, field + ".depth", s.depth, LevelFile::MAX_DEPTH_M)) return false;
        // ReadNumber allows either sign, so zero and negative depths have to be refused
        // separately. The box size below needs the same second test.
        if (s.depth <= 0) return c.Fail(field + ".depth", "must be positive");
    }
    if (s.kind == LevelFile::ShapeKind::Box) {
        const json* size = Member(v, "size");
        // Shape has a default size, but a box in a file must state its own.
        if (!size) return c.Fail(field + ".size", "missing");
        if (!ReadVec2(c, *size, field + ".size", s.size, LevelFile::MAX_SIZE)) return false;
        if (s.size.x <= 0 || s.size.y <= 0)
            return c.Fail(field + ".size", "width and height must be positive");
    } else {
        const json* pts = Member(v, "points");
        if (!pts || !pts->is_array() || pts->size() < 3)
            return c.Fail(field + ".points", "expected an array of at least 3 points");
        // Bounds the pairwise edge test in FindCrossing, whose work grows with the square of the
        // count.
        if (pts->size() > LevelFile::MAX_POLYGON_POINTS)
            return c.Fail(field + ".points", fmt::format("{} points, at most {} allowed (split the outline)",
                                                         pts->size(), LevelFile::MAX_POLYGON_POINTS));
        s.points.resize(pts->size());
        for (size_t i = 0; i < pts->size(); ++i)
            if (!ReadVec2(c, (*pts)[i], field + ".points[" + std::to_string(i) + "]", s.points[i]))
                return false;
        // The shoelace sum, twice the area with a sign that depends on the direction of the
        // outline. A unit square gives 2 or -2, and the abs below accepts both.
        double area2 = 0;
        for (size_t i = 0, n = s.points.size(); i < n; ++i) {
            const engine::Vec2 a = s.points[i], b = s.points[(i + 1) % n];
            area2 += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
        }
        // Catches points all on one line. A figure of eight whose two halves cancel out also gets
        // this message, before the crossing test is reached.
        if (std::abs(area2) < 1e-6) return c.Fail(field + ".points", "the outline encloses no area");
        size_t e1 = 0, e2 = 0;
        if (FindCrossing(s.points, e1, e2))
            return c.Fail(field + ".points",
                          fmt::format("the outline crosses itself (edge from point {} and edge "
                                      "from point {})",
                                      e1, e2));
    }
    if (const json* tag = Member(v, "tag")) {
        if (!tag->is_string() || tag->get<std::string>().empty())
            return c.Fail(field + ".tag", "expected a tag name");
        s.tag = tag->get<std::string>();
    }
    if (const json* layer = Member(v, "layer"); layer && !ReadLayer(c, *layer, field + ".layer", s.layer))
        return false;
    // Must run before the next line: it has verified that a palette, if present, is a known
    // string, so the get there cannot throw.
    if (!ReadColor(c, v, field, s.color)) return false;
    if (const json* pal = Member(v, "palette")) s.palette = pal->get<std::string>();
    return true;
}

bool ReadObject(Ctx& c, const json& v, const std::string& field, LevelFile::Object& o) {
    if (!v.is_object()) return c.Fail(field, "expected an object");
    const json* t = Member(v, "template");
    if (!t || !t->is_string() || t->get<std::string>().empty())
        return c.Fail(field + ".template", "expected a template name");
    o.templateName = t->get<std::string>();
    // A level inside a level would build itself again and again.
    if (o.templateName.starts_with("Levels/") || o.templateName.starts_with("LevelsTutorial/"))
        return c.Fail(field + ".template",
                      "\"" + o.templateName + "\" is a level; a level cannot be placed in a level");
    const json* pos = Member(v, "position");
    // Required here, whereas a shape may leave its position out.
    if (!pos) return c.Fail(field + ".position", "missing");
    if (!ReadVec(c, *pos, field + ".position", o.position)) return false;
    // Passing false for allowTwo demands all three angles.
    if (const json* r = Member(v, "rotation");
        r && !ReadVec(c, *r, field + ".rotation", o.rotation, false, LevelFile::MAX_ROTATION))
        return false;
    if (const json* ov = Member(v, "overrides")) {
        if (!ov->is_object()) return c.Fail(field + ".overrides", "expected an object");
        // A copy, because the document it comes from is gone once Parse returns while the level
        // lives on.
        o.overrides = std::make_shared<const json>(*ov);
    } else {
        // An empty object instead of null, so factories can look up keys without a null test.
        o.overrides = std::make_shared<const json>(json::object());
    }
    return true;
}

}  // namespace

// Leaves rgb untouched for an unknown name; matching is exact, including case.
bool LevelReader::PaletteColor(std::string_view name, uint32_t& rgb) {
    for (const Palette& p : PALETTE)
        if (name == p.name) {
            rgb = p.rgb;
            return true;
        }
    return false;
}

bool LevelReader::ReadFile(const std::string& path, const std::string& source, LevelFile& out,
                           std::string& error) {
    std::string text, readError;
    std::error_code ec;
    // Asking the size first keeps an oversized file out of memory. The error_code form does not
    // throw, and when the size cannot be had, ReadText below reports the trouble.
    const auto bytes = std::filesystem::file_size(path, ec);
    if (!ec && bytes > LevelFile::MAX_FILE_BYTES) {
        error = fmt::format("{}: {} bytes, at most {} allowed", source, bytes, LevelFile::MAX_FILE_BYTES);
        return false;
    }
    if (!engine::JsonFile::ReadText(path, text, &readError)) {
        error = source + ": cannot be read (" + readError + ")";
        return false;
    }
    return Parse(text, source, out, error);
}

bool LevelReader::Parse(std::string_view text, const std::string& source, LevelFile& out,
                        std::string& error) {
    // Repeated here because Parse can be called directly with text that never passed through
    // ReadFile.
    if (text.size() > LevelFile::MAX_FILE_BYTES) {
        error =
            fmt::format("{}: {} bytes, at most {} allowed", source, text.size(), LevelFile::MAX_FILE_BYTES);
        return false;
    }
    // With exceptions off, a syntax error yields a discarded value.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        // JsonFile names the byte where parsing stopped.
        std::string parseError;
        // Parses a second time, only after a failure, to get a message with the position.
        engine::JsonFile::Parse(text, source, doc, &parseError);
        error = parseError.empty() ? source + ": not valid JSON" : parseError;
        return false;
    }
    return FromJson(doc, source, out, error);
}

bool LevelReader::FromJson(const json& doc, const std::string& source, LevelFile& out, std::string& error) {
    Ctx c{source, error};
    // Starts from defaults, so nothing from an earlier read of the same object can remain.
    out = LevelFile{};
    out.source = source;
    if (!doc.is_object()) return c.Fail("(root)", "expected an object");
    // Comes before the fields are read, so the override objects copied later are limited in depth.
    if (!DepthWithin(doc, LevelFile::MAX_DEPTH))
        return c.Fail("(root)",
                      fmt::format("nested deeper than {} arrays and objects", LevelFile::MAX_DEPTH));

    const json* version = Member(doc, "version");
    // A version written as 1.0 is a float and is refused.
    if (!version || !version->is_number_integer()) return c.Fail("version", "missing or not an integer");
    if (version->get<long>() != LevelFile::VERSION)
        return c.Fail("version", "unsupported version " + Shown(*version) + " (this build reads version 1)");
    out.version = LevelFile::VERSION;

    // Optional fields follow the same pattern: absent keeps the default, present with the wrong
    // type is an error. Keys that are not asked for pass without a message.
    if (const json* n = Member(doc, "name")) {
        if (!n->is_string()) return c.Fail("name", "expected a string");
        out.name = n->get<std::string>();
    }
    if (const json* th = Member(doc, "theme")) {
        if (!th->is_string()) return c.Fail("theme", "expected a string");
        const std::string name = th->get<std::string>();
        bool known = false;
        for (std::string_view t : LevelFile::THEMES) known = known || name == t;
        if (!known)
            return c.Fail("theme",
                          "unknown theme \"" + name + "\" (known: rooftops, warehouse, laboratory, sewer)");
        out.theme = name;
    }

    const json* hero = Member(doc, "hero");
    if (!hero || !hero->is_object()) return c.Fail("hero", "missing or not an object");
    const json* heroPos = Member(*hero, "position");
    if (!heroPos) return c.Fail("hero.position", "missing");
    if (!ReadVec(c, *heroPos, "hero.position", out.heroPosition)) return false;
    if (const json* r = Member(*hero, "rotation");
        r && !ReadVec(c, *r, "hero.rotation", out.heroRotation, false, LevelFile::MAX_ROTATION))
        return false;

    const json* camera = Member(doc, "camera");
    if (!camera || !camera->is_object()) return c.Fail("camera", "missing or not an object");
    const json* minPos = Member(*camera, "minPos");
    const json* maxPos = Member(*camera, "maxPos");
    if (!minPos) return c.Fail("camera.minPos", "missing");
    if (!maxPos) return c.Fail("camera.maxPos", "missing");
    if (!ReadVec(c, *minPos, "camera.minPos", out.cameraMinPos)) return false;
    if (!ReadVec(c, *maxPos, "camera.maxPos", out.cameraMaxPos)) return false;
    // Only y is compared; equal heights are allowed.
    if (out.cameraMaxPos.y < out.cameraMinPos.y) return c.Fail("camera.maxPos", "lies below camera.minPos");

    if (const json* geo = Member(doc, "geometry")) {
        if (!geo->is_array()) return c.Fail("geometry", "expected an array");
        // Tested before the resize, so a long array cannot make the level allocate more than the
        // limit.
        if (geo->size() > LevelFile::MAX_SHAPES)
            return c.Fail("geometry",
                          fmt::format("{} pieces, at most {} allowed", geo->size(), LevelFile::MAX_SHAPES));
        out.geometry.resize(geo->size());
        // Filled in file order, so the index in a message is the index in the file.
        for (size_t i = 0; i < geo->size(); ++i)
            if (!ReadShape(c, (*geo)[i], "geometry[" + std::to_string(i) + "]", out.geometry[i]))
                return false;
    }
    if (const json* objs = Member(doc, "objects")) {
        if (!objs->is_array()) return c.Fail("objects", "expected an array");
        if (objs->size() > LevelFile::MAX_OBJECTS)
            return c.Fail("objects", fmt::format("{} objects, at most {} allowed", objs->size(),
                                                 LevelFile::MAX_OBJECTS));
        out.objects.resize(objs->size());
        for (size_t i = 0; i < objs->size(); ++i)
            if (!ReadObject(c, (*objs)[i], "objects[" + std::to_string(i) + "]", out.objects[i]))
                return false;
    }
    return true;
}

// Stops at the first unknown name, worded like the reader's own errors. A level without objects
// passes.
bool LevelReader::CheckTemplates(const LevelFile& level, TemplateExists exists, std::string& error) {
    for (size_t i = 0; i < level.objects.size(); ++i) {
        const std::string& t = level.objects[i].templateName;
        if (!exists(t)) {
            error = level.source + ": objects[" + std::to_string(i) + "].template: unknown template \"" + t +
                    "\"";
            return false;
        }
    }
    return true;
}

}  // namespace game
