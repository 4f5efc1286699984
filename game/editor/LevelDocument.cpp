/*
 * Holds a level as an ordered JSON tree and edits it by command. A command changes a copy of the
 * tree and hands it to Commit, which has LevelReader check it, records the old and new trees in
 * the undo history and swaps the copy in; a rejected copy is dropped and the document stays as it
 * was. Refresh must follow a change of the tree, because it rebuilds the parsed level and the
 * override errors that bounds, hit tests and saving read. Pieces are addressed by list index, so
 * deleting renumbers those behind.
 */
#include "game/editor/LevelDocument.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "engine/core/Resources.h"
#include "engine/platform/JsonFile.h"
#include "game/editor/EditorGeometry.h"
#include "game/editor/LevelText.h"
#include "game/editor/TemplateCatalog.h"
#include "game/levels/LevelReader.h"
#include "game/prefabs/SettingsFile.h"
#include "game/prefabs/objects/ObjectTemplates.h"

namespace game::editor {

using engine::Vec2;
using nlohmann::json;
using Tree = LevelDocument::Tree;

namespace {

// Edited coordinates keep a tenth of a millimetre, so a drag writes 1.6, not 1.6000000000000001.
Tree Num(double v) {
    // A result that is whole after rounding becomes an integer: 2.00003 is written as 2, while
    // 1.63217 is written as 1.6322. The 1e9 limit keeps the cast well within int64_t.
    const double r = std::round(v * 10000.0) / 10000.0;
    if (r == std::floor(r) && std::abs(r) < 1e9) return static_cast<int64_t>(r);
    return r;
}

// A value of another type reads as the default, where get<double>() on a string would throw.
double Get(const Tree& v, double def = 0) {
    return v.is_number() ? v.get<double>() : def;
}

Vec2 XY(const Tree* arr, Vec2 def = {}) {
    // A null pointer, another type or a list shorter than two gives the default whole, not half of
    // it. Further entries such as z are ignored.
    if (!arr || !arr->is_array() || arr->size() < 2) return def;
    return {static_cast<float>(Get((*arr)[0])), static_cast<float>(Get((*arr)[1]))};
}

// Writes x and y, keeping any z (and anything after it) as it was; only changed numbers are rewritten.
void SetXY(Tree& arr, Vec2 p) {
    if (!arr.is_array() || arr.size() < 2) {
        arr = Tree::array({Num(p.x), Num(p.y)});
        return;
    }
    // The gap absorbs the trip through float: 0.1 comes back as 0.1000000015, which must not count
    // as a change. An axis that did not move therefore keeps the number as the author wrote it.
    if (std::abs(Get(arr[0]) - p.x) > 1e-6) arr[0] = Num(p.x);
    if (std::abs(Get(arr[1]) - p.y) > 1e-6) arr[1] = Num(p.y);
}

const Tree* Member(const Tree& obj, const char* key) {
    // Null stands both for a missing key and for a parent that is no object, so lookups need one
    // test. Unlike operator[] on a mutable tree, this adds nothing while looking.
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

std::string TemplateOf(const Tree& obj) {
    const Tree* t = Member(obj, "template");
    return t && t->is_string() ? t->get<std::string>() : std::string();
}

bool IsNormalEnemy(const Tree& obj) {
    return TemplateOf(obj).starts_with("Enemies/");
}

float RotZ(const Tree& obj) {
    // Objects store three angles and the plane uses the last. A list of another length reads as no
    // turn, and Rotate replaces such a list with zeros before it turns the object.
    const Tree* r = Member(obj, "rotation");
    return r && r->is_array() && r->size() == 3 ? static_cast<float>(Get((*r)[2])) : 0.0f;
}

// An override of a placed object, or null.
const Tree* Override(const Tree& obj, const char* key) {
    const Tree* o = Member(obj, "overrides");
    return o ? Member(*o, key) : nullptr;
}

Tree& Overrides(Tree& obj) {
    // Creates the block, or replaces one of another type, so call this when about to write.
    // Reading goes through Override, which leaves the tree as it is.
    if (!obj.contains("overrides") || !obj["overrides"].is_object()) obj["overrides"] = Tree::object();
    return obj["overrides"];
}

void DropEmptyOverrides(Tree& obj) {
    // Called after removing an override, so an object back at its template's defaults is written
    // without an empty block.
    if (obj.contains("overrides") && obj["overrides"].is_object() && obj["overrides"].empty())
        obj.erase("overrides");
}

// Where there is no catalogue (no templates registered in this process), an object's default is read
// from the settings its template is built from: "Objects/WoodenBox" reads section "woodenBox". Without
// this a wooden box would be 1 m wide in a bare process and 0.9 m in the editor's window, and the live
// checks would judge the same level two ways.
json SettingsDefaultOf(const std::string& templ, const char* key) {
    // Built on the first call and shared by later ones, so looking up many objects does not set
    // the settings file up again.
    static SettingsFile objects(ObjectTemplates::SETTINGS);
    const std::string_view prefix = "Objects/";
    if (!templ.starts_with(prefix) || templ.size() == prefix.size()) return json();
    std::string section = templ.substr(prefix.size());
    section[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(section[0])));
    // This template's section does not follow the first-letter rule, so its name is set outright.
    if (templ == ObjectTemplates::SwitchDoor) section = "switch";
    const json& all = objects.Get();
    const auto it = all.find(section);
    if (it == all.end() || !it->is_object()) return json();
    // A null result means the section has no such key, which sends DefaultOf on to the caller's
    // default.
    return it->value(key, json());
}

// A default of the template as the catalogue knows it, else as its settings file says, else `def`.
json DefaultOf(const std::string& templ, const char* key, json def) {
    // The settings file is asked just when no catalogue is available. With a catalogue, a template
    // or property it does not know goes straight to the caller's default.
    if (const TemplateCatalog* c = TemplateCatalog::Available() ? &TemplateCatalog::Get() : nullptr) {
        if (const TemplateSpec* t = c->Find(templ))
            if (const PropertySpec* p = t->Find(key); p && !p->defaultValue.is_null()) return p->defaultValue;
    } else if (json d = SettingsDefaultOf(templ, key); !d.is_null()) {
        return d;
    }
    return def;
}

Vec2 SizeOf(const Tree& obj, const char* key, Vec2 def) {
    // An override decides even when it is malformed: XY then gives the caller's default and the
    // template is not asked.
    if (const Tree* v = Override(obj, key)) return XY(v, def);
    const json d = DefaultOf(TemplateOf(obj), key, json());
    if (d.is_array() && d.size() >= 2) return {d[0].get<float>(), d[1].get<float>()};
    return def;
}

float NumberOf(const Tree& obj, const char* key, float def) {
    // Unlike a size, an override that is not a number is passed over here and the template's
    // default is tried next.
    if (const Tree* v = Override(obj, key); v && v->is_number()) return v->get<float>();
    const json d = DefaultOf(TemplateOf(obj), key, json());
    return d.is_number() ? d.get<float>() : def;
}

}  // namespace

// The space an object takes, around its position; enemies and bosses stand on theirs.
Rect LevelDocument::Footprint(const Tree& obj) {
    const Vec2 p = XY(Member(obj, "position"));
    const std::string t = TemplateOf(obj);
    // A slab about the position, turned with the object.
    auto centred = [&](Vec2 size) {
        const Vec2 h = size * 0.5f;
        const float rz = RotZ(obj);
        std::vector<Vec2> corners{{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
        for (Vec2& c : corners) c = p + geom::Rotate(c, rz);
        // The result is the upright box around the turned slab: 2 by 1 becomes 1 by 2 at 90
        // degrees, and about 2.12 by 2.12 at 45.
        return geom::BoundsOf(corners);
    };
    // Measured up from the feet: 0.8 m wide and 1.8 m high. The object's rotation plays no part
    // here or for bosses.
    if (t.starts_with("Enemies/")) return {{p.x - 0.4f, p.y}, {p.x + 0.4f, p.y + 1.8f}};
    if (t.starts_with("Bosses/")) {
        const Vec2 box = SizeOf(obj, "box", {1.4f, 2.4f});
        return {{p.x - box.x * 0.5f, p.y}, {p.x + box.x * 0.5f, p.y + box.y}};
    }
    if (t == "Objects/WoodBridge") {
        const Vec2 plank = SizeOf(obj, "plank", {0.5f, 0.2f});
        const float n = NumberOf(obj, "count", 8), gap = NumberOf(obj, "gap", 0.02f);
        // A gap is counted for each plank, the last one included: the fallback values give 8 *
        // (0.5 + 0.02) = 4.16 m by 0.2 m.
        return centred({n * (plank.x + gap), plank.y});
    }
    if (t == "Objects/GroundBoxRow") {
        const Vec2 s = SizeOf(obj, "size", {1, 1});
        return centred({NumberOf(obj, "count", 3) * s.x, s.y});
    }
    // The beam's length plus 0.3 m, so the fallback length of 6 gives a slab 6.3 m wide.
    if (t == "Objects/LaserCouple") return centred({NumberOf(obj, "length", 6) + 0.3f, 0.6f});
    if (t == "Objects/Laser") return centred({0.3f, 0.3f});
    if (t == "Objects/SwitchDoor") return centred(SizeOf(obj, "size", {0.5f, 0.5f}));
    if (t == "Objects/Dumbbell") return centred({0.8f, 0.8f});
    return centred(SizeOf(obj, "size", {1, 1}));
}

namespace {

// The list a point id indexes and how its entries map to the world.
struct PointList {
    const Tree* list = nullptr;
    bool relative = false;    // offsets from the object's position (turned with it)
    bool objectForm = false;  // {"position": [x, y], "delay": s}
};

PointList ListOf(const Tree& obj, PieceId::Points which) {
    PointList out;
    // The outline and the door have no list here and come back with a null one, which callers test
    // before indexing. The list pointer reaches into obj and lasts as long as that list is left in
    // place.
    if (which == PieceId::Points::Patrol) {
        out.list = Override(obj, "points");
        // The first entry decides the form for the whole list; an empty list counts as plain
        // arrays.
        out.objectForm = out.list && out.list->is_array() && !out.list->empty() && (*out.list)[0].is_object();
        // A normal enemy's patrol points are level positions. Other objects store offsets that
        // move and turn with them, and the callers depend on this flag to choose the right sum.
        out.relative = !IsNormalEnemy(obj);
    } else if (which == PieceId::Points::Nodes) {
        out.list = Override(obj, "nodes");
        out.relative = true;
    }
    return out;
}

Vec2 EntryXY(const Tree& entry, bool objectForm) {
    return objectForm ? XY(Member(entry, "position")) : XY(&entry);
}

Vec2 DoorOffset(const Tree& obj) {
    // Without the override the door stands two metres along the object's own x axis, so a
    // switch-door has a door handle before it is linked.
    return XY(Override(obj, "doorOffset"), {2, 0});
}

// "objects[3].overrides.points[1].position" → the steps; false on a malformed path.
struct PathStep {
    std::string key;
    int index = -1;
};
// Cuts the path at dots and brackets. A name gives a step with index -1, a bracket gives a step
// with an empty key: "objects[3].position" becomes objects, 3, position. After a failure, out may
// already hold the steps read so far, so use it just when this returns true.
bool ParsePath(const std::string& path, std::vector<PathStep>& out) {
    size_t i = 0;
    while (i < path.size()) {
        if (path[i] == '.') ++i;
        if (path[i] == '[') {
            const size_t close = path.find(']', i);
            if (close == std::string::npos) return false;
            // std::stoi throws on text that is no number and on one too large for int; both are
            // reported as a malformed path.
            try {
                out.push_back({"", std::stoi(path.substr(i + 1, close - i - 1))});
            } catch (...) {
                return false;
            }
            i = close + 1;
            continue;
        }
        const size_t end = path.find_first_of(".[", i);
        const std::string key = path.substr(i, end == std::string::npos ? std::string::npos : end - i);
        if (key.empty()) return false;
        out.push_back({key, -1});
        i = end == std::string::npos ? path.size() : end;
    }
    return !out.empty();
}

// Follows the steps and returns the place they lead to, or null. With create, a missing key is
// added as null, and a null on the way becomes an object when the next key is applied; array
// entries are not created. A walk that fails may leave such additions behind, so creating walks
// belong on a copy of the tree.
Tree* Navigate(Tree& root, const std::vector<PathStep>& steps, bool create) {
    Tree* at = &root;
    for (const PathStep& s : steps) {
        if (s.index >= 0) {
            if (!at->is_array() || s.index >= static_cast<int>(at->size())) return nullptr;
            at = &(*at)[static_cast<size_t>(s.index)];
        } else {
            if (!at->is_object() && !(create && at->is_null())) return nullptr;
            if (!create && !at->contains(s.key)) return nullptr;
            at = &(*at)[s.key];
        }
    }
    return at;
}

int ObjectCount(const Tree& t) {
    // A missing list or one of another type counts as zero, so an index checked against this count
    // may be used on tree["objects"] directly.
    const Tree* o = Member(t, "objects");
    return o && o->is_array() ? static_cast<int>(o->size()) : 0;
}

int GeometryCount(const Tree& t) {
    const Tree* g = Member(t, "geometry");
    return g && g->is_array() ? static_cast<int>(g->size()) : 0;
}

// The builder's own words for a crate's occupant (it links crates once every object exists).
std::string CheckOccupant(const Tree& tree, int crate, const std::string& source) {
    // The crate index must be valid here; the callers check it or take it from a loop over the
    // objects.
    const Tree& obj = tree["objects"][static_cast<size_t>(crate)];
    const Tree* occ = Override(obj, "occupant");
    if (!occ) return {};
    const std::string field = source + ": objects[" + std::to_string(crate) + "].overrides.occupant: ";
    if (TemplateOf(obj) != "Objects/WoodenCrate") return field + "only a wooden crate has an occupant";
    // Parsed text gives a non-negative number as unsigned, while an int assigned by a command is
    // stored as signed, so both forms are accepted.
    const bool isIndex = occ->is_number_unsigned() || (occ->is_number_integer() && occ->get<long>() >= 0);
    // A value that is no usable index becomes SIZE_MAX, which fails the range test below along
    // with indices past the end.
    const size_t at = isIndex ? occ->get<size_t>() : SIZE_MAX;
    if (at >= static_cast<size_t>(ObjectCount(tree)) || !IsNormalEnemy(tree["objects"][at]))
        return field + "needs the index of a placed normal enemy";
    return {};
}

bool FieldMatches(const std::string& message, const std::string& field) {
    const size_t at = message.find(": " + field);
    if (at == std::string::npos) return false;
    const size_t end = at + 2 + field.size();
    // The character after the field must end or continue the path, so "overrides.size" matches
    // "overrides.size[0]: ..." but not "overrides.sizes: ...".
    return end < message.size() && (message[end] == ':' || message[end] == '.' || message[end] == '[');
}

// The room is closed: the floor's top lies at -3 + 6 / 2 = 0, the ceiling's underside at 12.5 - 3
// / 2 = 11, and the walls' inner faces at x = -5.25 and 5.25. Change a position or a size here and
// these faces move with it.
Tree NewRoom() {
    return Tree::parse(R"({
  "version": 1,
  "name": "New level",
  "theme": "rooftops",
  "hero": {"position": [-3.5, 0.5, 0], "rotation": [0, 90, 0]},
  "camera": {"minPos": [0, 0.0, 0], "maxPos": [0, 4.0, 0]},
  "geometry": [
    {"type": "box", "position": [0, -3], "size": [11.5, 6], "tag": "Ground", "palette": "ground"},
    {"type": "box", "position": [0, 12.5], "size": [11.5, 3], "tag": "Ground", "palette": "ceiling"},
    {"type": "box", "position": [-5.5, 5.0], "size": [0.5, 22], "tag": "Ground", "palette": "wall"},
    {"type": "box", "position": [5.5, 5.0], "size": [0.5, 22], "tag": "Ground", "palette": "wall"}
  ],
  "objects": []
})");
}

}  // namespace

// Writes a piece as the field path of its data, in the form ParsePath reads: point 1 of geometry 2
// is "geometry[2].points[1]". The word for no piece is plain text and not a path.
std::string PieceId::Describe() const {
    std::string s;
    switch (kind) {
        case Kind::None:
            return "nothing";
        case Kind::Hero:
            s = "hero";
            break;
        case Kind::CameraMin:
            s = "camera.minPos";
            break;
        case Kind::CameraMax:
            s = "camera.maxPos";
            break;
        case Kind::Geometry:
            s = "geometry[" + std::to_string(index) + "]";
            break;
        case Kind::Object:
            s = "objects[" + std::to_string(index) + "]";
            break;
    }
    switch (points) {
        case Points::None:
            break;
        case Points::Outline:
            s += ".points[" + std::to_string(point) + "]";
            break;
        case Points::Patrol:
            s += ".overrides.points[" + std::to_string(point) + "]";
            break;
        case Points::Nodes:
            s += ".overrides.nodes[" + std::to_string(point) + "]";
            break;
        case Points::Door:
            s += ".overrides.doorOffset";
            break;
    }
    return s;
}

LevelDocument::LevelDocument() : tree_(NewRoom()) {
    // Geometry bounds and hit tests read the parsed level, so the starting room has to be parsed
    // before first use.
    Refresh();
}

bool LevelDocument::Load(std::string_view text, const std::string& source, std::string& error) {
    LevelFile level;
    // Checked before anything is assigned, so a text that fails leaves the open document, its
    // history and its source as they were.
    if (!LevelReader::Parse(text, source, level, error)) return false;
    tree_ = Tree::parse(text);
    // Set ahead of Refresh, which puts the source in front of the messages it gathers.
    source_ = source;
    history_.Clear();
    Refresh();
    ++revision_;
    // The number goes up so that a load counts as a change, and is then taken as the saved one,
    // because the tree matches what was just read.
    savedRevision_ = revision_;
    return true;
}

bool LevelDocument::LoadFile(const std::string& path, std::string& error) {
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(path, ec);
    // An oversized file is turned away before its text is read here. When the size itself cannot
    // be found, as for a missing file, the read below fails and names the cause.
    if (!ec && bytes > LevelFile::MAX_FILE_BYTES) {
        LevelFile level;
        return LevelReader::ReadFile(path, path, level, error);  // its message for the size
    }
    std::string text, readError;
    if (!engine::JsonFile::ReadText(path, text, &readError)) {
        error = path + ": cannot be read (" + readError + ")";
        return false;
    }
    return Load(text, path, error);
}

std::string LevelDocument::Text() const {
    return LevelText::Write(tree_);
}

bool LevelDocument::Save(std::string& text, std::string& error) const {
    // The written text is what gets checked, not the tree, so a fault in writing would show here
    // too. The text is filled in even when the result is false.
    text = Text();
    LevelFile check;
    if (!LevelReader::Parse(text, source_, check, error)) return false;
    // Commands may leave an override its template complains about, since Commit asks just the
    // reader. Saving is where such a complaint stops the level; the first one is reported.
    if (!overrideErrors_.empty()) {
        error = overrideErrors_.front().message;
        return false;
    }
    return true;
}

bool LevelDocument::SaveFile(const std::string& path, std::string& error) const {
    std::string text;
    if (!Save(text, error)) return false;
    // Written beside and renamed over, so a failed write never leaves half a level.
    const std::string tmp = path + ".saving";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
        // Pushes the buffered text out while the stream can still be tested. Left to the
        // destructor, a full disk would go unnoticed and the rename would put a short file in
        // place.
        out.flush();
        if (!out) {
            error = path + ": cannot be written";
            std::filesystem::remove(tmp);
            return false;
        }
    }
    // The stream was closed at the end of its block, as some platforms refuse to rename a file
    // that is open.
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        error = path + ": cannot be written (" + ec.message() + ")";
        std::filesystem::remove(tmp);
        return false;
    }
    // Reached after the rename has succeeded, so a failed save leaves the earlier saved mark
    // standing.
    savedRevision_ = revision_;
    return true;
}

void LevelDocument::Refresh() {
    LevelFile level;
    std::string error;
    // On failure the last level that parsed stays in level_ and the reason goes to error_. That is
    // why geometry taken from level_ is bounded by its own size and not by the tree's count.
    // Dumping and parsing turns the ordered tree into the plain json the reader takes.
    if (LevelReader::FromJson(json::parse(tree_.dump()), source_, level, error)) {
        level_ = std::move(level);
        error_.clear();
    } else {
        error_ = error;
    }
    overrideErrors_.clear();
    for (int i = 0; i < ObjectCount(tree_); ++i) {
        const Tree& obj = tree_["objects"][static_cast<size_t>(i)];
        const Tree* over = Member(obj, "overrides");
        std::vector<std::string> messages;
        if (over && over->is_object() && !over->empty()) {
            // Building a template to hear its complaints costs far more than a lookup: unchanged
            // objects are not built again.
            const std::string key =
                source_ + '\n' + std::to_string(i) + '\n' + TemplateOf(obj) + '\n' + over->dump();
            // The key holds the source and the index because the stored messages name both. After
            // a delete, objects that moved up the list therefore get fresh messages with their new
            // index.
            auto hit = checked_.find(key);
            if (hit == checked_.end()) {
                // Changing an override makes a new key, so the cache would grow throughout an
                // editing session; past 4096 entries it starts again from empty.
                if (checked_.size() > 4096) checked_.clear();
                hit = checked_
                          .emplace(key,
                                   TemplateCatalog::CheckOverrides(TemplateOf(obj), json::parse(over->dump()),
                                                                   source_, static_cast<size_t>(i)))
                          .first;
            }
            messages = hit->second;
            // The occupant is judged outside the cache, because the answer depends on other
            // objects too. The message joins a copy, so the cached list keeps just what the
            // template said.
            if (std::string m = CheckOccupant(tree_, i, source_); !m.empty()) messages.push_back(m);
        }
        for (const std::string& m : messages) {
            const std::string head = source_ + ": ";
            std::string field = m.starts_with(head) ? m.substr(head.size()) : m;
            // What remains is the path up to the first ": ". With the source removed,
            // "objects[2].overrides.size: too large" gives "objects[2].overrides.size". A message
            // without that mark is kept whole as its own field.
            field = field.substr(0, field.find(": "));
            overrideErrors_.push_back({field, m});
        }
    }
}

bool LevelDocument::Commit(Tree next, const std::string& label, uint64_t mergeKey, std::string* error) {
    LevelFile check;
    std::string why;
    // The gate for edits: the reader sees the complete new level before the history or the tree is
    // touched. Override complaints are not asked for here; Refresh collects them afterwards.
    if (!LevelReader::FromJson(json::parse(next.dump()), source_, check, why)) {
        if (error) *error = why;
        return false;
    }
    // An edit that changes nothing succeeds without an undo step or a new revision, so setting a
    // field to the value it has leaves no trace.
    if (next == tree_) return true;
    // Both trees are copied into the history before next is moved from; swapping the two lines
    // would record the new tree as the old one.
    history_.Push(label, mergeKey, tree_, next);
    tree_ = std::move(next);
    Refresh();
    ++revision_;
    return true;
}

bool LevelDocument::Undo() {
    const Tree* t = history_.Undo();
    if (!t) return false;
    // Copied, because the step in the history still needs its tree for a later redo. The tree was
    // a state of this document before, so it is not put through the reader's gate again.
    tree_ = *t;
    Refresh();
    // The revision counts up on undo as well, so coming back to the saved tree does not bring the
    // saved number back.
    ++revision_;
    return true;
}

bool LevelDocument::Redo() {
    const Tree* t = history_.Redo();
    if (!t) return false;
    // Copied as in Undo, since the same step may be undone again.
    tree_ = *t;
    Refresh();
    ++revision_;
    return true;
}

// ---- positions, bounds, hit tests ----

Vec2 LevelDocument::Position(const PieceId& id) const {
    switch (id.kind) {
        case PieceId::Kind::None:
            return {};
        case PieceId::Kind::Hero:
            return XY(Member(tree_["hero"], "position"));
        case PieceId::Kind::CameraMin:
            return XY(Member(tree_["camera"], "minPos"));
        case PieceId::Kind::CameraMax:
            return XY(Member(tree_["camera"], "maxPos"));
        case PieceId::Kind::Geometry: {
            if (id.index < 0 || id.index >= GeometryCount(tree_)) return {};
            const Tree& g = tree_["geometry"][static_cast<size_t>(id.index)];
            const Vec2 p = XY(Member(g, "position"));
            if (id.points == PieceId::Points::Outline) {
                const Tree* pts = Member(g, "points");
                // A point index outside the list falls back to the piece's own position, so a
                // stale id after a delete still gives a usable place.
                if (!pts || !pts->is_array() || id.point < 0 || id.point >= static_cast<int>(pts->size()))
                    return p;
                const Tree* rot = Member(g, "rotation");
                // Outline points are offsets turned with their piece: point (1, 0) of a piece at
                // (4, 2) turned by 90 degrees lies at (4, 3).
                return p + geom::Rotate(XY(&(*pts)[static_cast<size_t>(id.point)]),
                                        rot ? static_cast<float>(Get(*rot)) : 0.0f);
            }
            return p;
        }
        case PieceId::Kind::Object: {
            if (id.index < 0 || id.index >= ObjectCount(tree_)) return {};
            const Tree& o = tree_["objects"][static_cast<size_t>(id.index)];
            const Vec2 p = XY(Member(o, "position"));
            if (id.points == PieceId::Points::Door) return p + geom::Rotate(DoorOffset(o), RotZ(o));
            if (id.points == PieceId::Points::Patrol || id.points == PieceId::Points::Nodes) {
                const PointList l = ListOf(o, id.points);
                if (!l.list || !l.list->is_array() || id.point < 0 ||
                    id.point >= static_cast<int>(l.list->size()))
                    return p;
                const Vec2 e = EntryXY((*l.list)[static_cast<size_t>(id.point)], l.objectForm);
                // Offsets are turned and added to the object's position; a normal enemy's patrol
                // entry is returned as stored, since adding the position would count it twice.
                return l.relative ? p + geom::Rotate(e, RotZ(o)) : e;
            }
            return p;
        }
    }
    return {};
}

Rect LevelDocument::Bounds(const PieceId& id) const {
    // A point has no size of its own and gets a square of 0.3 m around it.
    if (id.IsPoint()) {
        const Vec2 p = Position(id);
        return {p - Vec2{0.15f, 0.15f}, p + Vec2{0.15f, 0.15f}};
    }
    switch (id.kind) {
        case PieceId::Kind::Geometry:
            // Taken from the parsed level because Outline needs a parsed shape. An index past its
            // end gives an empty rectangle.
            if (id.index >= 0 && id.index < static_cast<int>(level_.geometry.size()))
                return geom::BoundsOf(geom::Outline(level_.geometry[static_cast<size_t>(id.index)]));
            return {};
        case PieceId::Kind::Object:
            if (id.index >= 0 && id.index < ObjectCount(tree_))
                return Footprint(tree_["objects"][static_cast<size_t>(id.index)]);
            return {};
        case PieceId::Kind::Hero: {
            // The hero's position is its middle, unlike an enemy's, which is its feet: at y = 0.5
            // the hero's box runs from 0 to 1.
            const Vec2 p = Position(id);
            return {p - Vec2{0.3f, 0.5f}, p + Vec2{0.3f, 0.5f}};
        }
        default: {
            const Vec2 p = Position(id);
            return {p - Vec2{0.3f, 0.3f}, p + Vec2{0.3f, 0.3f}};
        }
    }
}

// Returns the first match in a fixed order: handles of the selection, objects, hero, camera
// corners, then geometry. Small things thus stay reachable in front of the large floors and walls
// behind them, and a miss returns the empty id. The tolerance is in world metres, like p.
PieceId LevelDocument::HitTest(Vec2 p, float tolerance, const Selection& selected) const {
    const auto near = [&](Vec2 q) {
        return std::abs(q.x - p.x) <= tolerance && std::abs(q.y - p.y) <= tolerance;
    };
    // The handles of what is selected come first: they are drawn on top.
    for (const PieceId& s : selected) {
        if (s.kind == PieceId::Kind::Geometry && s.index >= 0 && s.index < GeometryCount(tree_)) {
            const Tree* pts = Member(tree_["geometry"][static_cast<size_t>(s.index)], "points");
            // A box has no points list, so its pointer is null and the loop does not run.
            for (int i = 0; pts && pts->is_array() && i < static_cast<int>(pts->size()); ++i)
                if (near(Position(s.Whole().Point(PieceId::Points::Outline, i))))
                    return s.Whole().Point(PieceId::Points::Outline, i);
        }
        if (s.kind == PieceId::Kind::Object && s.index >= 0 && s.index < ObjectCount(tree_)) {
            const Tree& o = tree_["objects"][static_cast<size_t>(s.index)];
            for (PieceId::Points which : {PieceId::Points::Patrol, PieceId::Points::Nodes}) {
                const PointList l = ListOf(o, which);
                for (int i = 0; l.list && l.list->is_array() && i < static_cast<int>(l.list->size()); ++i)
                    if (near(Position(s.Whole().Point(which, i)))) return s.Whole().Point(which, i);
            }
            // Asked by template and not by override, because a switch-door that still uses the
            // default offset has a door to grab too.
            if (TemplateOf(o) == "Objects/SwitchDoor" &&
                near(Position(s.Whole().Point(PieceId::Points::Door, 0))))
                return s.Whole().Point(PieceId::Points::Door, 0);
        }
    }
    const auto within = [&](const Rect& r) {
        return p.x >= r.min.x - tolerance && p.x <= r.max.x + tolerance && p.y >= r.min.y - tolerance &&
               p.y <= r.max.y + tolerance;
    };
    // Runs from the back, so where two objects overlap the later one in the list is picked.
    for (int i = ObjectCount(tree_) - 1; i >= 0; --i)
        if (within(Bounds(PieceId::Object(i)))) return PieceId::Object(i);
    if (within(Bounds(PieceId::Hero()))) return PieceId::Hero();
    // The upper corner is tried first, so it is the one taken when both camera corners lie within
    // reach.
    for (PieceId::Kind k : {PieceId::Kind::CameraMax, PieceId::Kind::CameraMin})
        if (near(Position({k}))) return {k};
    for (int i = static_cast<int>(level_.geometry.size()) - 1; i >= 0; --i) {
        const auto outline = geom::Outline(level_.geometry[static_cast<size_t>(i)]);
        // Uses the true outline and not its bounds, so a click in the empty corner beside a slope
        // does not pick the slope. The edge test that follows lets a thin platform be caught from
        // just outside.
        if (geom::Inside(outline, p)) return PieceId::Geometry(i);
        for (size_t k = 0; k < outline.size(); ++k)
            if (geom::DistanceToSegment(p, outline[k], outline[(k + 1) % outline.size()]) <= tolerance)
                return PieceId::Geometry(i);
    }
    return {};
}

Selection LevelDocument::BoxSelect(const Rect& r) const {
    Selection out;
    const auto inside = [&](const Rect& b) {
        // Geometry must fit in the box whole, while the hero and objects need just their position
        // inside. A box drawn across part of a wide floor thus picks what stands there and leaves
        // the floor alone.
        return b.min.x >= r.min.x && b.max.x <= r.max.x && b.min.y >= r.min.y && b.max.y <= r.max.y;
    };
    if (r.Contains(Position(PieceId::Hero()))) out.push_back(PieceId::Hero());
    for (int i = 0; i < static_cast<int>(level_.geometry.size()); ++i)
        if (inside(Bounds(PieceId::Geometry(i)))) out.push_back(PieceId::Geometry(i));
    for (int i = 0; i < ObjectCount(tree_); ++i)
        if (r.Contains(Position(PieceId::Object(i)))) out.push_back(PieceId::Object(i));
    return out;
}

Vec2 LevelDocument::Snap(Vec2 p, float grid, float reach, const Selection& ignore) const {
    Vec2 out = p;
    // The grid gives the starting answer, and a grid of 0 or less leaves the point as it is. An
    // edge found below replaces it for one axis without touching the other.
    if (grid > 0) out = {std::round(p.x / grid) * grid, std::round(p.y / grid) * grid};
    float bestX = reach, bestY = reach;
    const auto edges = [&](const PieceId& id) {
        // The pieces being moved have to be left out, or they would snap to their own edges and
        // stick where they are.
        if (std::find(ignore.begin(), ignore.end(), id) != ignore.end()) return;
        const Rect b = Bounds(id);
        // Distance is measured from the raw point, not from the grid point: with grid 1 and reach
        // 0.5, x = 2.3 near an edge at 2.25 gives 2.25 and not 2. The nearest edge wins, and one
        // exactly at the reach does not count.
        for (float x : {b.min.x, b.max.x})
            if (std::abs(x - p.x) < bestX) bestX = std::abs(x - p.x), out.x = x;
        for (float y : {b.min.y, b.max.y})
            if (std::abs(y - p.y) < bestY) bestY = std::abs(y - p.y), out.y = y;
    };
    for (int i = 0; i < static_cast<int>(level_.geometry.size()); ++i) edges(PieceId::Geometry(i));
    for (int i = 0; i < ObjectCount(tree_); ++i) edges(PieceId::Object(i));
    return out;
}

// ---- commands ----

bool LevelDocument::Place(const std::string& templateName, Vec2 at, int* created, const json& overrides) {
    // Names can be looked up just where templates are registered; elsewhere an unknown name passes
    // this test.
    if (TemplateCatalog::Available() && !engine::Resources::Exists(templateName)) return false;
    // Null means no overrides were given; a list or a plain value is refused.
    if (!overrides.is_null() && !overrides.is_object()) return false;
    Tree next = tree_;
    if (!next.contains("objects") || !next["objects"].is_array()) next["objects"] = Tree::array();
    Tree obj = Tree::object();
    obj["template"] = templateName;
    obj["position"] = Tree::array({Num(at.x), Num(at.y), 0});
    Tree over = overrides.is_object() ? Tree::parse(overrides.dump()) : Tree::object();
    // An enemy without a facing would stand edge-on (its placement's rotation replaces the template's
    // turn): a new one faces the hero's start.
    if (templateName.starts_with("Enemies/") && !over.contains("direction"))
        over["direction"] = XY(Member(tree_["hero"], "position")).x < at.x ? "Left" : "Right";
    if (!over.empty()) obj["overrides"] = std::move(over);
    next["objects"].push_back(std::move(obj));
    // Worked out before next is moved into Commit, and handed to the caller just when the commit
    // succeeds.
    const int index = ObjectCount(next) - 1;
    // Overrides its template would reject are not placed.
    if (const Tree* o = Member(next["objects"][static_cast<size_t>(index)], "overrides"))
        if (!TemplateCatalog::CheckOverrides(templateName, json::parse(o->dump()), source_,
                                             static_cast<size_t>(index))
                 .empty())
            return false;
    if (!Commit(std::move(next), "Place " + templateName, 0, nullptr)) return false;
    if (created) *created = index;
    return true;
}

bool LevelDocument::Move(const Selection& ids, Vec2 delta, uint64_t mergeKey) {
    Tree next = tree_;
    // A piece listed twice in the selection would otherwise be shifted by twice the distance.
    std::set<PieceId> done;
    bool any = false;
    const auto shift = [&](Tree& arr) {
        SetXY(arr, XY(&arr) + delta);
        any = true;
    };
    for (const PieceId& id : ids) {
        if (!done.insert(id).second) continue;
        switch (id.kind) {
            case PieceId::Kind::None:
                break;
            case PieceId::Kind::Hero:
                shift(next["hero"]["position"]);
                break;
            case PieceId::Kind::CameraMin:
                shift(next["camera"]["minPos"]);
                break;
            case PieceId::Kind::CameraMax:
                shift(next["camera"]["maxPos"]);
                break;
            case PieceId::Kind::Geometry: {
                if (id.index < 0 || id.index >= GeometryCount(next)) break;
                Tree& g = next["geometry"][static_cast<size_t>(id.index)];
                if (id.points == PieceId::Points::Outline) {
                    if (!g.contains("points") || id.point < 0 ||
                        id.point >= static_cast<int>(g["points"].size()))
                        break;
                    const float rot = g.contains("rotation") ? static_cast<float>(Get(g["rotation"])) : 0.0f;
                    Tree& pt = g["points"][static_cast<size_t>(id.point)];
                    // The drag is in world axes but the point is stored in the piece's axes, so it
                    // is turned back first. With the piece at 90 degrees, a drag of (1, 0) is
                    // stored as (0, -1), which shows as (1, 0) again once turned.
                    SetXY(pt, XY(&pt) + geom::Rotate(delta, -rot));
                    any = true;
                } else {
                    // A shape without a position sits at the origin, so that is written out before
                    // the shift.
                    if (!g.contains("position")) g["position"] = Tree::array({0, 0});
                    shift(g["position"]);
                }
                break;
            }
            case PieceId::Kind::Object: {
                if (id.index < 0 || id.index >= ObjectCount(next)) break;
                Tree& o = next["objects"][static_cast<size_t>(id.index)];
                const Vec2 local = geom::Rotate(delta, -RotZ(o));
                if (id.points == PieceId::Points::Door) {
                    // The override may not exist yet, so a pair is put there for SetXY to fill.
                    // This wipes the old offset in next, which is why the sum below reads it from
                    // tree_, still unchanged.
                    Overrides(o)["doorOffset"] = Tree::array({0, 0});
                    SetXY(o["overrides"]["doorOffset"],
                          DoorOffset(tree_["objects"][static_cast<size_t>(id.index)]) + local);
                    any = true;
                } else if (id.points == PieceId::Points::Patrol || id.points == PieceId::Points::Nodes) {
                    const char* key = id.points == PieceId::Points::Patrol ? "points" : "nodes";
                    const PointList l = ListOf(o, id.points);
                    if (!l.list || !l.list->is_array() || id.point < 0 ||
                        id.point >= static_cast<int>(l.list->size()))
                        break;
                    Tree& e = o["overrides"][key][static_cast<size_t>(id.point)];
                    Tree& arr = l.objectForm ? e["position"] : e;
                    // Offsets take the turned distance, level positions take it as it is. Using
                    // one for the other would send the point off sideways on a turned object.
                    SetXY(arr, XY(&arr) + (l.relative ? local : delta));
                    any = true;
                } else {
                    shift(o["position"]);
                    // Patrol points are level positions: they go with their enemy.
                    const PointList l = ListOf(o, PieceId::Points::Patrol);
                    // Relative lists are left alone: their points follow the object through the
                    // sum in Position, and shifting them too would move them twice.
                    if (l.list && l.list->is_array() && !l.relative)
                        for (Tree& e : o["overrides"]["points"]) {
                            Tree& arr = l.objectForm ? e["position"] : e;
                            SetXY(arr, XY(&arr) + delta);
                        }
                }
                break;
            }
        }
    }
    if (!any) return false;
    // Only moves of the same pieces under the same key are one drag.
    uint64_t key = mergeKey;
    // Mixes the kind, index, list and point of the selected ids into the caller's key, in
    // selection order. Two drags that happen to share a key but hold different pieces then become
    // separate undo steps.
    if (key != 0)
        for (const PieceId& id : ids)
            key = key * 1099511628211ull ^
                  (static_cast<uint64_t>(id.kind) << 48 ^ static_cast<uint64_t>(id.index + 1) << 16 ^
                   static_cast<uint64_t>(id.points) << 8 ^ static_cast<uint64_t>(id.point + 1));
    // Zero means do not merge, so a mix that happens to come out as 0 is replaced by 1. A caller's
    // own 0 stays 0 and makes the move a step by itself.
    return Commit(std::move(next), "Move", key == 0 && mergeKey != 0 ? 1 : key, nullptr);
}

bool LevelDocument::Rotate(const Selection& ids, float degrees) {
    Tree next = tree_;
    bool any = false;
    // Keeps angles above -180 and up to 180: 170 + 20 = 190 is stored as -170, and -170 - 10 =
    // -180 is stored as 180.
    const auto turn = [&](double v) {
        double r = std::fmod(v + degrees, 360.0);
        if (r > 180) r -= 360;
        if (r <= -180) r += 360;
        return Num(r);
    };
    for (const PieceId& id : ids) {
        // Points have no angle of their own. Pieces turn about their own positions, so a selection
        // of several does not swing round a common centre.
        if (id.IsPoint()) continue;
        if (id.kind == PieceId::Kind::Geometry && id.index >= 0 && id.index < GeometryCount(next)) {
            Tree& g = next["geometry"][static_cast<size_t>(id.index)];
            g["rotation"] = turn(g.contains("rotation") ? Get(g["rotation"]) : 0);
            any = true;
        } else if (id.kind == PieceId::Kind::Object && id.index >= 0 && id.index < ObjectCount(next)) {
            Tree& o = next["objects"][static_cast<size_t>(id.index)];
            if (!o.contains("rotation") || !o["rotation"].is_array() || o["rotation"].size() != 3)
                o["rotation"] = Tree::array({0, 0, 0});
            // Geometry holds a single angle, but an object holds three and turns in the plane by
            // the last; the other two are kept.
            o["rotation"][2] = turn(Get(o["rotation"][2]));
            any = true;
        }
    }
    return any && Commit(std::move(next), "Rotate", 0, nullptr);
}

bool LevelDocument::FlipFacing(const Selection& ids) {
    Tree next = tree_;
    bool any = false;
    for (const PieceId& id : ids) {
        if (id.kind == PieceId::Kind::Hero) {
            Tree& h = next["hero"];
            if (!h.contains("rotation")) h["rotation"] = Tree::array({0, 90, 0});
            // The hero faces along x, so the sign alone decides: a positive angle becomes -90, and
            // 0 or less becomes 90.
            h["rotation"][1] = Num(Get(h["rotation"][1]) > 0 ? -90 : 90);
            any = true;
        }
        if (id.kind != PieceId::Kind::Object || id.IsPoint() || id.index < 0 || id.index >= ObjectCount(next))
            continue;
        Tree& o = next["objects"][static_cast<size_t>(id.index)];
        // A boss turns by itself in play and reads no facing: there is nothing to flip.
        if (TemplateOf(o).starts_with("Bosses/")) continue;
        // A normal enemy's facing is the direction override and not its rotation. The current
        // value is read from the override, then from the template's default, then taken as
        // "Right"; a value other than "Left" turns into "Left".
        if (IsNormalEnemy(o)) {
            const Tree* dir = Override(o, "direction");
            const std::string now = dir && dir->is_string()
                                        ? dir->get<std::string>()
                                        : DefaultOf(TemplateOf(o), "direction", "Right").get<std::string>();
            Overrides(o)["direction"] = now == "Left" ? "Right" : "Left";
        } else {
            if (!o.contains("rotation") || !o["rotation"].is_array() || o["rotation"].size() != 3)
                o["rotation"] = Tree::array({0, 0, 0});
            // Half a turn about the vertical axis, folded back: 90 + 180 = 270 is stored as -90,
            // and flipping again gives 90.
            double y = std::fmod(Get(o["rotation"][1]) + 180, 360.0);
            if (y > 180) y -= 360;
            o["rotation"][1] = Num(y);
        }
        any = true;
    }
    return any && Commit(std::move(next), "Flip", 0, nullptr);
}

bool LevelDocument::Duplicate(const Selection& ids, Vec2 offset, Selection* created) {
    Tree next = tree_;
    Selection made;
    // Copies are appended in one pass and their links mended in a second, because a crate may be
    // copied before its occupant and needs to know where the occupant's copy landed. With five
    // objects, copying crate 1 and enemy 3 makes objects 5 and 6, and the occupant of 5 changes
    // from 3 to 6.
    std::map<int, int> copyOf;  // object index → index of its copy
    std::vector<int> objects;
    for (const PieceId& id : ids) {
        if (id.IsPoint()) continue;
        if (id.kind == PieceId::Kind::Geometry && id.index >= 0 && id.index < GeometryCount(tree_)) {
            Tree g = tree_["geometry"][static_cast<size_t>(id.index)];
            if (!g.contains("position")) g["position"] = Tree::array({0, 0});
            SetXY(g["position"], XY(&g["position"]) + offset);
            next["geometry"].push_back(std::move(g));
            made.push_back(PieceId::Geometry(GeometryCount(next) - 1));
        } else if (id.kind == PieceId::Kind::Object && id.index >= 0 && id.index < ObjectCount(tree_) &&
                   !copyOf.count(id.index)) {
            // Marks the object as taken until its real index is known, so listing it twice still
            // makes one copy.
            copyOf[id.index] = -1;
            objects.push_back(id.index);
        }
    }
    for (int i : objects) {
        copyOf[i] = ObjectCount(next);
        // Copied from tree_, so the copies start from the state before the command, with links
        // still in the old numbering.
        next["objects"].push_back(tree_["objects"][static_cast<size_t>(i)]);
    }
    for (int i : objects) {
        const int c = copyOf[i];
        made.push_back(PieceId::Object(c));
        Selection one{PieceId::Object(c)};
        Tree& o = next["objects"][static_cast<size_t>(c)];
        SetXY(o["position"], XY(&o["position"]) + offset);
        const PointList l = ListOf(o, PieceId::Points::Patrol);
        // Level positions have to move with the copy, or it would walk the original's patrol.
        // Offsets follow by themselves.
        if (l.list && l.list->is_array() && !l.relative)
            for (Tree& e : o["overrides"]["points"]) {
                Tree& arr = l.objectForm ? e["position"] : e;
                SetXY(arr, XY(&arr) + offset);
            }
        // A copied crate keeps its occupant only when the occupant was copied with it.
        if (const Tree* occ = Override(o, "occupant")) {
            const int was = occ->is_number_integer() ? occ->get<int>() : -1;
            auto it = copyOf.find(was);
            if (it != copyOf.end() && it->second >= 0)
                o["overrides"]["occupant"] = it->second;
            else
                o["overrides"].erase("occupant");
        }
        if (Override(o, "inWoodenCrate")) {
            bool crateCopied = false;
            // The link is looked up from the crate's side, in the old numbering: the flag stays
            // when a copied crate names this enemy's original. Otherwise the copy would claim to
            // be inside a crate that does not hold it.
            for (int k : objects)
                if (const Tree* occ = Override(tree_["objects"][static_cast<size_t>(k)], "occupant");
                    occ && occ->is_number_integer() && occ->get<int>() == i)
                    crateCopied = true;
            if (!crateCopied) o["overrides"].erase("inWoodenCrate");
        }
        DropEmptyOverrides(o);
    }
    // A selection of just points, the hero or the camera copies nothing and records no step.
    if (made.empty()) return false;
    if (!Commit(std::move(next), "Duplicate", 0, nullptr)) return false;
    if (created) *created = made;
    return true;
}

bool LevelDocument::Delete(const Selection& ids) {
    Tree next = tree_;
    // Sets, so a repeated id is removed once and the indices come out in order. The hero and the
    // camera corners match no branch below and cannot be deleted.
    std::set<int> geometry, objects;
    // Points first, from the back of each list, so earlier indices stay put.
    std::vector<PieceId> points;
    for (const PieceId& id : ids) {
        if (id.IsPoint())
            points.push_back(id);
        else if (id.kind == PieceId::Kind::Geometry)
            geometry.insert(id.index);
        else if (id.kind == PieceId::Kind::Object)
            objects.insert(id.index);
    }
    std::sort(points.begin(), points.end(), [](const PieceId& a, const PieceId& b) { return b < a; });
    bool any = false;
    for (const PieceId& id : points) {
        // A point whose whole piece is going too is skipped, since the piece takes it along.
        if (id.kind == PieceId::Kind::Geometry && !geometry.count(id.index) &&
            id.index < GeometryCount(next)) {
            Tree& g = next["geometry"][static_cast<size_t>(id.index)];
            if (g.contains("points") && id.point >= 0 && id.point < static_cast<int>(g["points"].size())) {
                g["points"].erase(static_cast<size_t>(id.point));
                any = true;
            }
        } else if (id.kind == PieceId::Kind::Object && !objects.count(id.index) &&
                   id.index < ObjectCount(next)) {
            Tree& o = next["objects"][static_cast<size_t>(id.index)];
            const char* key = id.points == PieceId::Points::Patrol  ? "points"
                              : id.points == PieceId::Points::Nodes ? "nodes"
                                                                    : "doorOffset";
            if (!Override(o, key)) continue;
            Tree& over = o["overrides"];
            if (id.points == PieceId::Points::Door) {
                over.erase(key);  // back where the template puts it
            } else if (id.point >= 0 && id.point < static_cast<int>(over[key].size())) {
                over[key].erase(static_cast<size_t>(id.point));
                // An emptied list is removed instead of being kept as an empty override, so the
                // object goes back to what its template says.
                if (over[key].empty()) over.erase(key);
            }
            DropEmptyOverrides(o);
            any = true;
        }
    }
    // Goes from the highest index down, because erasing an entry moves the ones behind it.
    for (auto it = geometry.rbegin(); it != geometry.rend(); ++it)
        if (*it >= 0 && *it < GeometryCount(next)) {
            next["geometry"].erase(static_cast<size_t>(*it));
            any = true;
        }
    if (!objects.empty()) {
        const int n = ObjectCount(next);
        // Maps old indices to new ones, with -1 for a deleted object: removing object 1 of four
        // gives 0, -1, 1, 2. Occupant links hold list indices and would point at the wrong enemy
        // without this.
        std::vector<int> newIndex(static_cast<size_t>(std::max(n, 0)), -1);
        for (int i = 0, k = 0; i < n; ++i)
            if (!objects.count(i)) newIndex[static_cast<size_t>(i)] = k++;
        Tree kept = Tree::array();
        for (int i = 0; i < n; ++i) {
            // Works on a copy, so the list in next keeps its old links and numbering until the
            // loop is done; the search for a remaining crate below depends on that.
            Tree o = next["objects"][static_cast<size_t>(i)];
            if (objects.count(i)) {
                any = true;
                continue;
            }
            if (const Tree* occ = Override(o, "occupant"); occ && occ->is_number_integer()) {
                const int was = occ->get<int>();
                // A surviving occupant gets its new index and a deleted one empties the crate. An
                // index that pointed outside the list before is left for the checks to report.
                if (was >= 0 && was < n && newIndex[static_cast<size_t>(was)] >= 0)
                    o["overrides"]["occupant"] = newIndex[static_cast<size_t>(was)];
                else if (was >= 0 && was < n)
                    o["overrides"].erase("occupant");
            }
            // An enemy whose crate went away stands free again.
            if (Override(o, "inWoodenCrate")) {
                bool crateLeft = false;
                // Compares old indices with old indices: k, i and the occupants read from next are
                // all in the numbering before the delete.
                for (int k = 0; k < n; ++k)
                    if (!objects.count(k))
                        if (const Tree* occ = Override(next["objects"][static_cast<size_t>(k)], "occupant");
                            occ && occ->is_number_integer() && occ->get<int>() == i)
                            crateLeft = true;
                if (!crateLeft) o["overrides"].erase("inWoodenCrate");
            }
            DropEmptyOverrides(o);
            kept.push_back(std::move(o));
        }
        next["objects"] = std::move(kept);
    }
    return any && Commit(std::move(next), "Delete", 0, nullptr);
}

std::string LevelDocument::CheckField(const std::string& path, const json& value) const {
    std::vector<PathStep> steps;
    if (!ParsePath(path, steps)) return source_ + ": " + path + ": not a field of a level";
    Tree next = tree_;
    // Creates what is missing on the way, so a field the level does not have yet can be tried.
    // This is done on a copy, and the document stays as it is whatever the answer.
    Tree* at = Navigate(next, steps, true);
    if (!at) return source_ + ": " + path + ": not a field of this level";
    if (value.is_null()) {
        // Removing: navigate to the parent and erase the key.
        std::vector<PathStep> parent(steps.begin(), steps.end() - 1);
        // A path of one step has the root as its parent. Null removes members of objects; an array
        // entry is not removed this way.
        Tree* p = parent.empty() ? &next : Navigate(next, parent, false);
        if (p && p->is_object()) p->erase(steps.back().key);
    } else {
        *at = Tree::parse(value.dump());
    }
    LevelFile check;
    std::string why;
    // The reader's word comes first, as the override checks below need a level that is sound in
    // form.
    if (!LevelReader::FromJson(json::parse(next.dump()), source_, check, why)) return why;
    // An override: what its template (or the builder, for links) says about it.
    if (steps.size() >= 3 && steps[0].key == "objects" && steps[1].index >= 0 &&
        steps[2].key == "overrides") {
        const Tree& obj = next["objects"][static_cast<size_t>(steps[1].index)];
        const Tree* over = Member(obj, "overrides");
        // The path is cut to the override's name: "objects[3].overrides.points[1].position" is
        // judged as "objects[3].overrides.points". A complaint about another override of the same
        // object then does not block this edit.
        std::string field = "objects[" + std::to_string(steps[1].index) + "].overrides";
        if (steps.size() >= 4) field += "." + steps[3].key;
        if (std::string m = CheckOccupant(next, steps[1].index, source_);
            !m.empty() && FieldMatches(m, field))
            return m;
        if (over)
            for (const std::string& m :
                 TemplateCatalog::CheckOverrides(TemplateOf(obj), json::parse(over->dump()), source_,
                                                 static_cast<size_t>(steps[1].index)))
                if (FieldMatches(m, field)) return m;
    }
    return {};
}

bool LevelDocument::SetField(const std::string& path, const json& value, std::string& error) {
    // The whole change is tried there first, override rules included, which Commit would not ask
    // about. The edit is then made again on a fresh copy.
    error = CheckField(path, value);
    if (!error.empty()) return false;
    std::vector<PathStep> steps;
    // The result needs no test, since CheckField has just parsed the same path. For the same
    // reason the creating walk below cannot come back null.
    ParsePath(path, steps);
    Tree next = tree_;
    if (value.is_null()) {
        std::vector<PathStep> parent(steps.begin(), steps.end() - 1);
        Tree* p = parent.empty() ? &next : Navigate(next, parent, false);
        if (p && p->is_object()) p->erase(steps.back().key);
        // An object left with no overrides loses the empty block too.
        if (steps.size() == 4 && steps[2].key == "overrides")
            DropEmptyOverrides(next["objects"][static_cast<size_t>(steps[1].index)]);
    } else {
        *Navigate(next, steps, true) = Tree::parse(value.dump());
    }
    return Commit(std::move(next), "Set " + steps.back().key, 0, &error);
}

bool LevelDocument::SetProperty(int object, const std::string& key, const json& value, std::string& error) {
    // Tested here for a message that names the object. The key is joined into a path, so it may
    // reach deeper, as in "points[0]".
    if (object < 0 || object >= ObjectCount(tree_)) {
        error = source_ + ": objects[" + std::to_string(object) + "]: no such object";
        return false;
    }
    return SetField("objects[" + std::to_string(object) + "].overrides." + key, value, error);
}

bool LevelDocument::AddBox(const Rect& r, int* created) {
    // Turns corners into the stored form: from (1, 2) to (5, 3) gives position (3, 2.5) and size
    // (4, 1).
    const Vec2 size = r.max - r.min, c = (r.min + r.max) * 0.5f;
    // The rectangle must be ordered and have some area; one dragged from the upper right has to be
    // put in order by the caller.
    if (size.x <= 0 || size.y <= 0) return false;
    Tree next = tree_;
    if (!next.contains("geometry") || !next["geometry"].is_array()) next["geometry"] = Tree::array();
    Tree g = Tree::object();
    g["type"] = "box";
    g["position"] = Tree::array({Num(c.x), Num(c.y)});
    g["size"] = Tree::array({Num(size.x), Num(size.y)});
    g["tag"] = "Ground";
    g["palette"] = "platform";
    next["geometry"].push_back(std::move(g));
    const int index = GeometryCount(next) - 1;
    if (!Commit(std::move(next), "Add box", 0, nullptr)) return false;
    if (created) *created = index;
    return true;
}

bool LevelDocument::AddPolygon(const std::vector<Vec2>& worldPoints, std::string& error, int* created) {
    if (worldPoints.empty()) {
        error = source_ + ": geometry: a polygon needs points";
        return false;
    }
    Tree next = tree_;
    if (!next.contains("geometry") || !next["geometry"].is_array()) next["geometry"] = Tree::array();
    // The first point becomes the position and the rest are offsets from it: (2, 1), (5, 1), (5,
    // 3) gives position (2, 1) and points (0, 0), (3, 0), (3, 2). The position is rounded before
    // the offsets are taken, so its rounding error is made up for in them and does not shift the
    // whole outline.
    const Vec2 origin{static_cast<float>(Get(Num(worldPoints[0].x))),
                      static_cast<float>(Get(Num(worldPoints[0].y)))};
    Tree pts = Tree::array();
    for (Vec2 p : worldPoints) pts.push_back(Tree::array({Num(p.x - origin.x), Num(p.y - origin.y)}));
    Tree g = Tree::object();
    g["type"] = "polygon";
    g["position"] = Tree::array({Num(origin.x), Num(origin.y)});
    g["points"] = std::move(pts);
    g["tag"] = "Ground";
    g["palette"] = "platform";
    next["geometry"].push_back(std::move(g));
    const int index = GeometryCount(next) - 1;
    // Further demands on the outline are left to the reader, and its message comes back in error.
    if (!Commit(std::move(next), "Add polygon", 0, &error)) return false;
    if (created) *created = index;
    return true;
}

bool LevelDocument::AddPoint(const PieceId& piece, PieceId::Points list, int after, Vec2 world,
                             std::string& error) {
    Tree next = tree_;
    const auto insertAt = [&](Tree& arr, Tree entry) {
        // The new entry goes behind the one named: -1 puts it first, and a number past the end is
        // clamped and appends it.
        const size_t at = static_cast<size_t>(std::clamp(after + 1, 0, static_cast<int>(arr.size())));
        arr.insert(arr.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
    };
    if (piece.kind == PieceId::Kind::Geometry && list == PieceId::Points::Outline && piece.index >= 0 &&
        piece.index < GeometryCount(next)) {
        Tree& g = next["geometry"][static_cast<size_t>(piece.index)];
        if (!g.contains("points")) {
            error = source_ + ": geometry[" + std::to_string(piece.index) + "]: a box has no outline points";
            return false;
        }
        // Undoes what Position does for an outline point: subtract the piece's position, then turn
        // back by its angle.
        const Vec2 local =
            geom::Rotate(world - XY(Member(g, "position")),
                         g.contains("rotation") ? -static_cast<float>(Get(g["rotation"])) : 0.0f);
        insertAt(g["points"], Tree::array({Num(local.x), Num(local.y)}));
        return Commit(std::move(next), "Add point", 0, &error);
    }
    if (piece.kind != PieceId::Kind::Object || piece.index < 0 || piece.index >= ObjectCount(next) ||
        (list != PieceId::Points::Patrol && list != PieceId::Points::Nodes)) {
        error = source_ + ": " + piece.Describe() + ": takes no points";
        return false;
    }
    Tree& o = next["objects"][static_cast<size_t>(piece.index)];
    const Vec2 local = geom::Rotate(world - XY(Member(o, "position")), -RotZ(o));
    const char* key = list == PieceId::Points::Patrol ? "points" : "nodes";
    Tree& arr = Overrides(o)[key];
    // The list may be new, in which case operator[] has just added it as null.
    if (!arr.is_array()) arr = Tree::array();
    if (list == PieceId::Points::Nodes) {
        // The third value of a node is its delay. The new node takes over that of the last one in
        // the list, or 1 when the list is empty or the last node has none.
        const double delay = arr.empty() ? 1.0 : Get(arr.back().size() > 2 ? arr.back()[2] : Tree(1.0));
        insertAt(arr, Tree::array({Num(local.x), Num(local.y), Num(delay)}));
    } else if (IsNormalEnemy(o)) {
        Tree e = Tree::object();
        // A normal enemy walks between level positions, so the world point is stored unturned.
        // This has to agree with the flag ListOf sets, or the new point would be drawn somewhere
        // else.
        e["position"] = Tree::array({Num(world.x), Num(world.y)});
        e["delay"] = arr.empty() ? Tree(1.0) : arr.back().value("delay", Tree(1.0));
        insertAt(arr, std::move(e));
    } else {
        insertAt(arr, Tree::array({Num(local.x), Num(local.y), 0}));
    }
    // Commit asks just the reader, so the template's opinion of the new list is fetched here.
    // CheckField tries the list on its own copy of the unchanged tree.
    if (std::string m = CheckField("objects[" + std::to_string(piece.index) + "].overrides." + key,
                                   json::parse(arr.dump()));
        !m.empty()) {
        error = m;
        return false;
    }
    return Commit(std::move(next), "Add point", 0, &error);
}

bool LevelDocument::SetOccupant(int crate, int enemy, std::string& error) {
    const int n = ObjectCount(tree_);
    const std::string field = source_ + ": objects[" + std::to_string(crate) + "].overrides.occupant: ";
    if (crate < 0 || crate >= n ||
        TemplateOf(tree_["objects"][static_cast<size_t>(crate)]) != "Objects/WoodenCrate") {
        error = field + "only a wooden crate has an occupant";
        return false;
    }
    // A negative enemy is let through on purpose: it means empty the crate.
    if (enemy >= n || (enemy >= 0 && !IsNormalEnemy(tree_["objects"][static_cast<size_t>(enemy)]))) {
        error = field + "needs the index of a placed normal enemy";
        return false;
    }
    Tree next = tree_;
    Tree& c = next["objects"][static_cast<size_t>(crate)];
    // Clears just the enemy's side of the link; the crate's side is rewritten or erased by the
    // code below.
    const auto release = [&](int who) {
        if (who < 0 || who >= n) return;
        Tree& e = next["objects"][static_cast<size_t>(who)];
        if (e.contains("overrides")) e["overrides"].erase("inWoodenCrate");
        DropEmptyOverrides(e);
    };
    // Done before the new link is made, so putting the same enemy in again clears its flag and
    // then sets it anew.
    if (const Tree* old = Override(c, "occupant"); old && old->is_number_integer()) release(old->get<int>());
    if (enemy < 0) {
        if (c.contains("overrides")) c["overrides"].erase("occupant");
        DropEmptyOverrides(c);
    } else {
        // The enemy leaves any other crate it was in.
        for (int k = 0; k < n; ++k)
            if (k != crate)
                if (Tree& other = next["objects"][static_cast<size_t>(k)];
                    Override(other, "occupant") && Override(other, "occupant")->is_number_integer() &&
                    Override(other, "occupant")->get<int>() == enemy) {
                    other["overrides"].erase("occupant");
                    DropEmptyOverrides(other);
                }
        // The link has two sides, the crate's index and the enemy's flag, and they have to be
        // written together. Duplicate and Delete look for the crate's side to decide whether the
        // flag may stay.
        Overrides(c)["occupant"] = enemy;
        Tree& e = next["objects"][static_cast<size_t>(enemy)];
        Overrides(e)["inWoodenCrate"] = true;
        // Inside: standing in the middle of the crate's floor, as the shipped crates hold theirs.
        const Vec2 at = XY(Member(c, "position"));
        // For a crate at (4, 1) the enemy is put at (4, 0.4). An enemy's position is its feet, and
        // its z is kept by SetXY.
        SetXY(e["position"], {at.x, at.y - 0.6f});
    }
    return Commit(std::move(next), "Set occupant", 0, &error);
}

bool LevelDocument::LinkSwitchDoor(int switchDoor, Vec2 doorAt, std::string& error) {
    if (switchDoor < 0 || switchDoor >= ObjectCount(tree_) ||
        TemplateOf(tree_["objects"][static_cast<size_t>(switchDoor)]) != "Objects/SwitchDoor") {
        error =
            source_ + ": objects[" + std::to_string(switchDoor) + "]: only a switch-door has a door to link";
        return false;
    }
    Tree next = tree_;
    Tree& o = next["objects"][static_cast<size_t>(switchDoor)];
    // The reverse of how Position finds the door. For a switch at (2, 1) turned by 90 degrees and
    // a door at (2, 4), the world offset (0, 3) is stored as (3, 0), so the door goes round with
    // the switch when that is turned later.
    const Vec2 local = geom::Rotate(doorAt - XY(Member(o, "position")), -RotZ(o));
    Overrides(o)["doorOffset"] = Tree::array({Num(local.x), Num(local.y)});
    return Commit(std::move(next), "Link door", 0, &error);
}

}  // namespace game::editor
