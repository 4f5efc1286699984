/*
 * Runs the level editor: input events change a document of the level, and each frame shows it with
 * its palette, fields and overlay. Handle turns events into edits, which mostly end in Report;
 * Refresh compares the document's revision with the one last drawn and rebuilds picture, checks
 * and fields. Playing swaps the canvas for a game session drawn offscreen and copied into a
 * texture, and StopPlay brings the canvas back. Solving runs in child processes that Frame polls
 * through pipes, first the search, then a replay of the win.
 */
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

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/render/OffscreenRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiPath.h"
#include "engine/ui/UiRenderer.h"
#include "game/GameSession.h"
#include "game/common/Strings.h"
#include "game/controllers/GameController.h"
#include "game/editor/TemplateCatalog.h"
#include "game/levels/LevelBuilder.h"

namespace app::editor {

namespace fs = std::filesystem;
using json = nlohmann::json;
using engine::Color;
using engine::Vec2;
using game::editor::PropertyType;

namespace {

// Screen pixels. InPalette, InPanel and PalettePoint share these, so a change moves the hit areas
// along with the layout.
constexpr float TOP = 34, BOTTOM = 26, PALETTE_W = 190, PANEL_W = 320;
constexpr float THUMB = 52;
// A thumbnail is rendered at 96 pixels a side, while its clickable picture on screen is THUMB
// wide.
constexpr int THUMB_PX = 96, PALETTE_COLUMNS = 3;

const Color PANEL{0.07f, 0.08f, 0.11f, 0.92f};
const Color ACCENT{0.98f, 0.78f, 0.20f, 1};

// rfind from position 0 can match only at the start, so this is a prefix test. Bosses count as
// enemies here, while the facing override in PlaceTemplate goes to "Enemies/" names alone.
bool IsEnemy(const std::string& t) {
    return t.rfind("Enemies/", 0) == 0 || t.rfind("Bosses/", 0) == 0;
}

// "Enemies/BatNormalEnemy" becomes "Bat": the folder goes, then everything from the marker on. A
// name without a slash or marker is kept whole.
std::string ShortName(const std::string& t) {
    const size_t slash = t.find('/');
    std::string s = slash == std::string::npos ? t : t.substr(slash + 1);
    if (const size_t at = s.find("NormalEnemy"); at != std::string::npos) s.erase(at);
    return s;
}

std::string Str(const std::string& key) {
    return game::Strings::Get(key);
}

// Numbers to at most four decimals, so a default read as a float shows as 0.12, not 0.1199999973.
template <typename J>
J Rounded(const J& j) {
    // 0.1199999973 times 10000 rounds to 1200, and 1200 / 10000 prints as 0.12. Integers are not
    // number_float and pass through the next line untouched.
    if (j.is_number_float()) return J(std::round(j.template get<double>() * 10000.0) / 10000.0);
    if (!j.is_structured()) return j;
    J out = j;
    for (auto& v : out) v = Rounded(v);
    return out;
}

template <typename J>
std::string Compact(const J& j) {
    // Indent -1 keeps the text on one line, and the replace handler swaps invalid UTF-8 for a
    // substitute where the default handler would throw.
    return Rounded(j).dump(-1, ' ', false, J::error_handler_t::replace);
}

// What a typed field means: JSON when it reads as JSON, "1, 2" as [1, 2], a bare word as a text.
json ParseTyped(const std::string& text, PropertyType type) {
    // With exceptions turned off, text that is no JSON gives a discarded value instead of a throw,
    // which is what the checks here look for.
    json v = json::parse(text, nullptr, false);
    if (!v.is_discarded()) return v;
    // Only the vector types get brackets put round them. A lone "5" already passed the first parse
    // and stays a plain number.
    if (type == PropertyType::Vec2 || type == PropertyType::Vec3 || type == PropertyType::Offset) {
        v = json::parse("[" + text + "]", nullptr, false);
        if (!v.is_discarded()) return v;
    }
    // Left is no JSON and comes back as a string, while true or 3 came back above as a boolean or
    // a number.
    return text;
}

}  // namespace

Editor::Editor(engine::RenderBackend& backend, const Options& options)
    : backend_(backend), options_(options), draw_(backend) {
    // The thumbnails use a canvas of their own that is gone when BuildPalette returns, so the
    // editing canvas is made only afterwards and the two never exist together.
    BuildPalette();
    canvas_ = std::make_unique<LevelCanvas>(backend_);
}

// The order matters: StopPlay makes a new canvas if a game was running, so the canvas is dropped
// after it. The thumbnails are textures of a backend held by reference, which must therefore still
// be alive here.
Editor::~Editor() {
    CancelSolve();
    StopPlay();
    canvas_.reset();
    for (const PaletteEntry& p : palette_)
        if (p.texture) backend_.DestroyTexture(p.texture);
}

// While a game plays there is no canvas, and the point comes back unchanged.
engine::Vec2 Editor::WorldToScreen(engine::Vec2 w) const {
    return canvas_ ? canvas_->WorldToScreen(w) : w;
}

bool Editor::PalettePoint(const std::string& name, engine::Vec2& px) const {
    for (size_t i = 0; i < palette_.size(); ++i)
        if (palette_[i].name == name) {
            // Laid out as DrawOverlay lays it out (also before the first frame).
            const float cellW = (PALETTE_W - 8) / PALETTE_COLUMNS, cellH = THUMB + 16;
            // The centre of the picture. Entry 4 sits in column 1, row 1: x = 4 + 60.67 + 30.33 =
            // 95 and y = 34 + 28 + 68 + 26 = 156.
            px = {4 + static_cast<float>(i % PALETTE_COLUMNS) * cellW + cellW / 2,
                  TOP + 28 + static_cast<float>(i / PALETTE_COLUMNS) * cellH + THUMB / 2};
            return true;
        }
    return false;
}

// Only a row with a positive y counts as laid out. The point found is in the middle of the panel's
// width and 25 pixels below the row's top, inside the 36 that ClickPanel accepts; px is left alone
// when nothing matches.
bool Editor::FieldPoint(const std::string& key, engine::Vec2& px) const {
    for (const Field& f : fields_)
        if (f.key == key && f.y > 0) {
            px = {static_cast<float>(backend_.Width()) - PANEL_W / 2, f.y + 25};
            return true;
        }
    return false;
}

// "level21.json" gives 21. A bare "level", a stem with no digits after it such as "levelBoss", or
// any other name gives 1.
int Editor::LevelNumber() const {
    const std::string stem = fs::path(options_.file).stem().string();
    if (stem.rfind("level", 0) == 0 && stem.size() > 5) return std::max(1, std::atoi(stem.c_str() + 5));
    return 1;
}

// A numbered file ("level21.json") plays as that level; any other room is named on the HUD by its
// own "name", or by its file when it has none, not as "Level 1".
std::string Editor::PlayTitle() const {
    const std::string stem = fs::path(options_.file).stem().string();
    // atoi gives 0 for "levelBoss", so that room is titled by its name like other rooms, although
    // LevelNumber calls it 1.
    if (stem.rfind("level", 0) == 0 && stem.size() > 5 && std::atoi(stem.c_str() + 5) > 0) return "";
    if (!doc_.Level().name.empty()) return doc_.Level().name;
    return stem.empty() ? Str("editor.bar.untitled") : stem;
}

// ---------------------------------------------------------------------------------------------
// Document

bool Editor::Open(std::string& error) {
    // A path with no file behind it is no error: the document's present text is loaded under that
    // name, and the file comes into being with the first Save.
    if (options_.file.empty() || !fs::exists(options_.file)) {
        // A new room, named for the file it will be saved as.
        if (!options_.file.empty() && !doc_.Load(doc_.Text(), options_.file, error)) return false;
        doc_.MarkSaved();
        SetStatus(options_.file.empty() ? Str("editor.status.untitled")
                                        : game::Strings::Format("editor.status.new", options_.file));
    } else {
        // On failure the reason is in error, and neither the status nor the view has been touched.
        if (!doc_.LoadFile(options_.file, error)) return false;
        SetStatus(game::Strings::Format("editor.status.opened", options_.file));
    }
    Refresh();
    FrameLevel();
    return true;
}

// The whole of what the camera ever shows, with a margin.
void Editor::FrameLevel() {
    const game::LevelFile& level = doc_.Level();
    // Dividing 5.75 by the 540 to 960 aspect gives 10.22, used as half the height of the view.
    // With equal camera limits the visible height becomes 0 + 20.44 + 3 = 23.44.
    const float halfH = 5.75f / (540.0f / 960.0f);
    canvas_->centre = {0, (level.cameraMinPos.y + level.cameraMaxPos.y) * 0.5f};
    canvas_->visibleHeight = std::max(level.cameraMaxPos.y - level.cameraMinPos.y + 2 * halfH + 3, 22.0f);
    canvas_->ClampView();
}

// Redraws the level and reruns the checks when the document changed since the last look.
void Editor::Refresh() {
    // There is no canvas while a game plays. StopPlay makes one and calls this again.
    if (!canvas_) return;
    if (doc_.Revision() != drawnRevision_) {
        drawnRevision_ = doc_.Revision();
        drawError_.clear();
        std::string error;
        // A failed rebuild is only noted. The checks and the fields are still brought up to date,
        // so the piece at fault can be edited in the panel.
        if (!canvas_->Rebuild(doc_.Level(), error)) drawError_ = error;
        checks_ = game::editor::LiveChecks::Run(doc_.Level());
        // Pieces that no longer exist leave the selection.
        const game::LevelFile& level = doc_.Level();
        // Must run before BuildFields, which indexes the document's lists with these numbers
        // unchecked. Only the range is tested, and the hero has no index to outgrow.
        std::erase_if(selection_, [&](const PieceId& p) {
            return (p.kind == PieceId::Kind::Geometry &&
                    p.index >= static_cast<int>(level.geometry.size())) ||
                   (p.kind == PieceId::Kind::Object && p.index >= static_cast<int>(level.objects.size()));
        });
        BuildFields();
    }
}

// The common end of an edit. Success with an empty done text leaves the old status standing, and a
// failure without an error text changes no status either.
void Editor::Report(bool ok, const std::string& error, const std::string& done) {
    if (ok) {
        if (!done.empty()) SetStatus(done);
    } else if (!error.empty()) {
        SetStatus(error, true);
    }
    Refresh();
    // Refresh rebuilds the fields only for a changed document. A refused value or a mere change of
    // selection leaves the revision alone and still has to show in the panel.
    BuildFields();
}

bool Editor::Save() {
    if (options_.file.empty()) {
        SetStatus(Str("editor.status.noFile"), true);
        return false;
    }
    std::string text, error;
    // Produces the text and may refuse the level; nothing on disk has been touched yet.
    if (!doc_.Save(text, error)) {
        SetStatus(game::Strings::Format("editor.status.refused", error), true);
        return false;
    }
    std::error_code ec;
    // A bare file name has no parent to create. A folder that cannot be made shows up as a failed
    // write further down.
    if (const fs::path parent = fs::path(options_.file).parent_path(); !parent.empty())
        fs::create_directories(parent, ec);
    // Written beside and renamed over, so a failed write never leaves half a level.
    const std::string tmp = options_.file + ".saving";
    {
        // The enclosing block closes the stream before the rename, so the finished file is what
        // gets moved.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
        // Stream errors stick, so this one test also catches a failed open or a failed write
        // above.
        if (!out.flush()) {
            SetStatus(game::Strings::Format("editor.status.cannotWrite", options_.file), true);
            return false;
        }
    }
    // The temporary file lies in the same folder as the target, so on POSIX the rename replaces an
    // existing level in one step.
    fs::rename(tmp, options_.file, ec);
    if (ec) {
        fs::remove(tmp, ec);
        SetStatus(game::Strings::Format("editor.status.cannotWrite", options_.file), true);
        return false;
    }
    doc_.MarkSaved();
    std::string note = game::Strings::Format("editor.status.saved", options_.file);
    // The solution found for exactly this level goes beside it, where the solution tests look.
    if (!solution_.empty() && solutionRevision_ == doc_.Revision()) {
        // For rooms/level21.json this gives rooms/solutions/level21.jsonl. A solution for an older
        // revision is skipped by the test above, since it may not win the level as it is now.
        const fs::path p(options_.file);
        const fs::path out = p.parent_path() / "solutions" / (p.stem().string() + ".jsonl");
        fs::create_directories(out.parent_path(), ec);
        std::ofstream s(out, std::ios::binary | std::ios::trunc);
        s << solution_;
        // The level itself is already on disk and marked saved here, so a false from this branch
        // tells of the solution file alone.
        if (s.flush())
            note += " " + game::Strings::Format("editor.status.savedSolution", out.string());
        else
            return SetStatus(game::Strings::Format("editor.status.cannotWrite", out.string()), true), false;
    }
    SetStatus(note);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Editing

float Editor::Tolerance() const {
    // Six screen pixels in world units, so the grab distance feels the same at any zoom: at 30
    // pixels per metre it is 0.2.
    return 6.0f / canvas_->PixelsPerMetre();
}

// Dropped templates, drags, outline corners, boxes, door links and added points all come through
// here, so the one Ctrl+G switch acts on all of them.
engine::Vec2 Editor::Snap(engine::Vec2 w) const {
    if (!snap_) return w;
    return doc_.Snap(w, grid_, grid_ * 0.5f, selection_);
}

void Editor::PlaceTemplate(const std::string& name, engine::Vec2 world) {
    int created = -1;
    // An enemy faces the hero's start, as the shipped rooms' enemies do (unturned, it would stand
    // edge-on to the view).
    const json overrides = name.rfind("Enemies/", 0) == 0
                               ? json{{"direction", world.x > doc_.Level().heroPosition.x ? "Left" : "Right"}}
                               : json();
    // With the hero at x = 2, an enemy dropped at 5 looks Left, and one dropped at 2 or less looks
    // Right. Other templates pass a null JSON value instead of overrides.
    if (!doc_.Place(name, Snap(world), &created, overrides)) {
        SetStatus(game::Strings::Format("editor.status.cannotPlace", name), true);
        return;
    }
    // Report rebuilds the panel for the current selection, so the new piece has to be selected
    // first.
    selection_ = {PieceId::Object(created)};
    Report(true, "", game::Strings::Format("editor.status.placed", ShortName(name)));
}

// The link tool: a switch's door goes where the click is; a crate takes the clicked enemy inside.
void Editor::LinkTo(engine::Vec2 world) {
    // Exactly one whole-object index is needed, because it names the piece that receives the link.
    if (selection_.size() != 1 || selection_[0].kind != PieceId::Kind::Object) {
        SetStatus(Str("editor.status.linkNeedsOne"), true);
        return;
    }
    const int at = selection_[0].index;
    const std::string t = doc_.Level().objects[static_cast<size_t>(at)].templateName;
    std::string error;
    if (t == "Objects/SwitchDoor") {
        Report(doc_.LinkSwitchDoor(at, Snap(world), error), error, Str("editor.status.linkedDoor"));
    } else if (t == "Objects/WoodenCrate") {
        const PieceId hit = doc_.HitTest(world, Tolerance());
        if (hit.kind != PieceId::Kind::Object ||
            !IsEnemy(doc_.Level().objects[static_cast<size_t>(hit.index)].templateName)) {
            // The Link tool stays active after a miss, so the next click can try again. Once the
            // document has been asked, accepted or not, the tool goes back to Select.
            SetStatus(Str("editor.status.pickEnemy"), true);
            return;
        }
        Report(doc_.SetOccupant(at, hit.index, error), error, Str("editor.status.linkedOccupant"));
    } else {
        SetStatus(Str("editor.status.linkNeedsOne"), true);
        return;
    }
    tool_ = Tool::Select;
}

// f may refer to an element of fields_, which Report rebuilds. It must not be used after that
// call, and a caller looping over fields_ has to stop, as ClickPanel does.
void Editor::CommitField(const Field& f, const std::string& text) {
    if (selection_.size() != 1) return;
    std::string error;
    bool ok = false;
    if (f.isOverride) {
        // A cleared override is passed as null. ParseTyped would turn the empty text into an empty
        // string, or into [] for a vector.
        const json value = text.empty() ? json() : ParseTyped(text, f.type);
        ok = doc_.SetProperty(selection_[0].index, f.key, value, error);
    } else {
        ok = doc_.SetField(f.path, ParseTyped(text, f.type), error);
    }
    // A refused value stays in its field with the reader's words under it.
    fieldErrorPath_ = ok ? "" : f.path;
    fieldError_ = ok ? "" : error;
    fieldErrorText_ = ok ? "" : text;
    // The three error members are set by now because BuildFields, called from here, reads them to
    // put the refused text and its message back in the row.
    Report(ok, error, "");
}

// A patrol point, platform node or outline point at `world`, after the last one of the selected piece.
void Editor::AddPointAt(engine::Vec2 world) {
    if (selection_.empty()) return SetStatus(Str("editor.status.addPointNeedsOne"), true);
    // A selected handle stands for its piece, so A also works with a patrol point or node
    // selected. Only the first selected entry is looked at.
    const PieceId piece = selection_[0].Whole();
    PieceId::Points list = PieceId::Points::None;
    std::string key;
    if (piece.kind == PieceId::Kind::Geometry) {
        list = PieceId::Points::Outline;
        key = "points";
    } else if (piece.kind == PieceId::Kind::Object) {
        const std::string t = doc_.Level().objects[static_cast<size_t>(piece.index)].templateName;
        const bool platform = t == "Objects/MovingPlatform";
        // Objects other than the platform are assumed to take patrol points; whether one really
        // does is settled by AddPoint, whose error Report shows.
        list = platform ? PieceId::Points::Nodes : PieceId::Points::Patrol;
        key = platform ? "nodes" : "points";
    }
    if (list == PieceId::Points::None) return SetStatus(Str("editor.status.addPointNeedsOne"), true);
    const auto& tree = doc_.Json();
    // Stays 0 when the list is absent from the file or is no array, so the first point can be
    // added to a piece that has none.
    int count = 0;
    if (piece.kind == PieceId::Kind::Geometry) {
        const auto& g = tree["geometry"][static_cast<size_t>(piece.index)];
        count = g.contains(key) && g[key].is_array() ? static_cast<int>(g[key].size()) : 0;
    } else {
        const auto& o = tree["objects"][static_cast<size_t>(piece.index)];
        if (o.contains("overrides") && o["overrides"].is_object() && o["overrides"].contains(key) &&
            o["overrides"][key].is_array())
            count = static_cast<int>(o["overrides"][key].size());
    }
    std::string error;
    // The point goes in after index count - 1: with three points it follows index 2 and becomes
    // index 3, the handle selected below. An empty list passes -1.
    const bool ok = doc_.AddPoint(piece, list, count - 1, Snap(world), error);
    // Piece and new handle are selected together, so pressing A again continues the same list.
    if (ok) selection_ = {piece, piece.Point(list, count)};
    Report(ok, error, Str("editor.status.pointAdded"));
}

void Editor::FinishPolygon() {
    std::string error;
    int created = -1;
    // Fewer than three corners never reach the document. The error stays empty then, so Report
    // says nothing, and the outline is dropped either way.
    const bool ok = polygon_.size() >= 3 && doc_.AddPolygon(polygon_, error, &created);
    if (ok) selection_ = {PieceId::Geometry(created)};
    polygon_.clear();
    tool_ = Tool::Select;
    Report(ok, error, "");
}

// ---------------------------------------------------------------------------------------------
// Panels

void Editor::BuildPalette() {
    // Each template drawn once, as in play, on a small offscreen surface of its own: the picture
    // in the palette is the template's real look.
    engine::OffscreenRenderBackend thumb(THUMB_PX, THUMB_PX);
    // Without an offscreen surface the palette stays empty and construction goes on.
    if (!thumb.IsOk()) return;
    LevelCanvas canvas(thumb);
    // The catalogue builds each template once in a live runtime (this one); paid here, before the
    // first frame of editing.
    game::editor::TemplateCatalog::Rebuild();
    // Enemies first, then mini-bosses, then objects, each in the catalogue's order.
    std::vector<std::string> names;
    for (auto category : {game::editor::TemplateCategory::Enemy, game::editor::TemplateCategory::MiniBoss,
                          game::editor::TemplateCategory::Object})
        for (const auto& t : game::editor::TemplateCatalog::Get().Templates())
            if (t.category == category) names.push_back(t.name);
    canvas.showBackdrop = false;
    canvas.SetBackground({0.16f, 0.18f, 0.24f, 1});
    // One buffer of 96 * 96 * 4 = 36864 bytes, filled anew for each template.
    std::vector<uint8_t> rgba(static_cast<size_t>(THUMB_PX) * THUMB_PX * 4);
    // Each picture is a level of its own holding a single object, so no neighbour can show up in
    // it.
    for (const std::string& name : names) {
        game::LevelFile level;
        level.source = "palette";
        game::LevelFile::Object o;
        o.templateName = name;
        // Enemies face the viewer's right, as a placed one does.
        o.overrides = std::make_shared<nlohmann::json>(name.rfind("Enemies/", 0) == 0
                                                           ? nlohmann::json{{"direction", "Right"}}
                                                           : nlohmann::json::object());
        level.objects.push_back(o);
        std::string error;
        canvas.Rebuild(level, error);
        const bool enemy = IsEnemy(name);
        const bool big = name.rfind("Bosses/", 0) == 0;
        // Figures are framed around a point above the origin, 1.0 up or 1.6 for bosses, and
        // objects around the origin itself. A smaller visible height gives a larger picture.
        canvas.centre = {0.0f, enemy ? (big ? 1.6f : 1.0f) : 0.0f};
        canvas.visibleHeight = big ? 4.0f : (enemy ? 2.4f : 3.2f);
        // The empty callback leaves out the overlay that Frame draws over the editing canvas.
        canvas.Draw([](engine::RenderBackend&, const engine::Camera*) {});
        for (int y = 0; y < THUMB_PX; ++y)
            for (int x = 0; x < THUMB_PX; ++x) {
                const engine::Rgba8 p = thumb.GetPixel(x, y);
                // Pixel (2, 1) starts at byte (1 * 96 + 2) * 4 = 392. Alpha is forced to 255, so
                // the thumbnail is opaque.
                uint8_t* d = &rgba[(static_cast<size_t>(y) * THUMB_PX + x) * 4];
                d[0] = p.r, d[1] = p.g, d[2] = p.b, d[3] = 255;
            }
        // The texture is made on the window's backend, not on the thumbnail surface that dies with
        // this method; the destructor frees it. PalettePoint derives cells from this order of
        // entries.
        palette_.push_back({name, backend_.CreateTexture(THUMB_PX, THUMB_PX, rgba.data()), 0, 0});
    }
}

// The selection's fields: for an object its position and rotation, then every override its template
// reads (typed from the catalogue); for geometry and the hero the fields of the file.
void Editor::BuildFields() {
    // The rows are rebuilt from nothing and their indices may shift, so the row being typed in is
    // remembered by its path. The typed text is in editText_ and outlives the rebuild.
    const std::string keepPath = editing_ >= 0 && static_cast<size_t>(editing_) < fields_.size()
                                     ? fields_[static_cast<size_t>(editing_)].path
                                     : "";
    // Rows keep their place on screen until the next frame lays them out again.
    std::vector<std::pair<std::string, float>> placed;
    for (const Field& f : fields_) placed.emplace_back(f.path, f.y);
    fields_.clear();
    // Cleared before the early returns, so that with no single whole piece selected no row counts
    // as being edited.
    editing_ = -1;
    if (selection_.size() != 1 || selection_[0].IsPoint()) return;
    const PieceId p = selection_[0];
    const auto& tree = doc_.Json();
    // Points into the document's own tree. Nothing in this method edits the document, so it holds
    // to the end.
    const nlohmann::ordered_json* src = nullptr;
    std::string base;
    if (p.kind == PieceId::Kind::Hero) {
        src = &tree["hero"];
        base = "hero";
    } else if (p.kind == PieceId::Kind::Geometry) {
        src = &tree["geometry"][static_cast<size_t>(p.index)];
        base = "geometry[" + std::to_string(p.index) + "]";
    } else if (p.kind == PieceId::Kind::Object) {
        src = &tree["objects"][static_cast<size_t>(p.index)];
        base = "objects[" + std::to_string(p.index) + "]";
    } else {
        return;
    }
    // The refused value comes first, then the errors the document reports. A row for
    // overrides.points also takes an error at overrides.points[1], but not one at
    // overrides.pointsMax, because a bracket or dot must follow the path.
    auto errorFor = [&](const std::string& path) {
        if (path == fieldErrorPath_) return fieldError_;
        for (const auto& e : doc_.OverrideErrors())
            if (e.field == path || e.field.rfind(path + "[", 0) == 0 || e.field.rfind(path + ".", 0) == 0)
                return e.message;
        return std::string();
    };
    std::vector<std::string> plain = {"position", "rotation"};
    if (p.kind == PieceId::Kind::Geometry)
        plain = {"position", "rotation", "size", "points", "tag", "layer", "palette", "color", "depth"};
    for (const std::string& k : plain) {
        // A geometry shows size or points only if it has that key. The other keys get an empty row
        // when absent, so that they can be filled in.
        if (p.kind == PieceId::Kind::Geometry && !src->contains(k) && (k == "size" || k == "points"))
            continue;
        Field f;
        f.key = k;
        f.path = base + "." + k;
        // For these rows the type matters mainly for input such as 1, 2, which ParseTyped brackets
        // for vectors only. They carry no choices, so ClickPanel lets a Choice row be typed here
        // instead of stepping through a list.
        f.type = k == "position" || k == "size"                           ? PropertyType::Vec2
                 : (k == "rotation" && p.kind != PieceId::Kind::Geometry) ? PropertyType::Vec3
                 : (k == "tag" || k == "palette" || k == "color")         ? PropertyType::Choice
                                                                          : PropertyType::Number;
        if (src->contains(k)) f.value = Compact((*src)[k]);
        // The refused text wins over the file's value, so it can be corrected in place. A later
        // commit or a click on a piece clears it.
        if (f.path == fieldErrorPath_) f.value = fieldErrorText_;
        f.error = errorFor(f.path);
        fields_.push_back(std::move(f));
    }
    if (p.kind == PieceId::Kind::Object) {
        const std::string t = src->value("template", "");
        // Null for a template the catalogue does not know; all its overrides then come from the
        // second loop.
        const auto* spec = game::editor::TemplateCatalog::Get().Find(t);
        const nlohmann::ordered_json ov = src->contains("overrides") && (*src)["overrides"].is_object()
                                              ? (*src)["overrides"]
                                              : nlohmann::ordered_json::object();
        std::vector<std::string> shown;
        if (spec)
            for (const auto& prop : spec->properties) {
                Field f;
                f.key = prop.key;
                f.isOverride = true;
                f.path = base + ".overrides." + prop.key;
                f.type = prop.type;
                f.choices = prop.choices;
                if (ov.contains(prop.key)) f.value = Compact(ov[prop.key]);
                if (f.path == fieldErrorPath_) f.value = fieldErrorText_;
                // The default is kept apart from the value: an empty value means the file has no
                // override, and a click on a true/false or a choice starts from the default.
                if (!prop.defaultValue.is_null()) f.shownDefault = Compact(prop.defaultValue);
                f.error = errorFor(f.path);
                shown.push_back(prop.key);
                fields_.push_back(std::move(f));
            }
        // Keys in the file the catalogue does not list still show, so nothing is hidden.
        for (auto it = ov.begin(); it != ov.end(); ++it) {
            if (std::find(shown.begin(), shown.end(), it.key()) != shown.end()) continue;
            Field f;
            f.key = it.key();
            f.isOverride = true;
            f.path = base + ".overrides." + it.key();
            f.value = Compact(*it);
            f.error = errorFor(f.path);
            fields_.push_back(std::move(f));
        }
    }
    // Finds the edited row again and hands each row its old y, so ClickPanel can hit it before the
    // next frame. If the path is gone, editing simply ends.
    for (size_t i = 0; i < fields_.size(); ++i) {
        if (!keepPath.empty() && fields_[i].path == keepPath) editing_ = static_cast<int>(i);
        for (const auto& [path, y] : placed)
            if (path == fields_[i].path) fields_[i].y = y;
    }
}

bool Editor::InPalette(engine::Vec2 px) const {
    return px.x < PALETTE_W && px.y > TOP && px.y < backend_.Height() - BOTTOM;
}

bool Editor::InPanel(engine::Vec2 px) const {
    return px.x > backend_.Width() - PANEL_W && px.y > TOP && px.y < backend_.Height() - BOTTOM;
}

void Editor::ClickPanel(engine::Vec2 px) {
    for (size_t i = 0; i < fields_.size(); ++i) {
        const Field& f = fields_[i];
        // A row at y = 100 takes clicks from 100 up to but not including 136, so two rows stacked
        // 36 apart never share one.
        if (px.y < f.y || px.y >= f.y + 36) continue;
        // A true/false flips on a click, a choice moves to the next; anything else is typed.
        const std::string current = f.value.empty() ? f.shownDefault : f.value;
        // An unset field starts from its default: if that is true the first click writes false,
        // and with no default at all it writes true.
        if (f.type == PropertyType::Bool) {
            CommitField(f, current == "true" ? "false" : "true");
            return;
        }
        if (f.type == PropertyType::ObjectRef) {
            // Picked on the canvas: the next click on an enemy puts it inside.
            tool_ = Tool::Link;
            SetStatus(Str("editor.status.pickEnemy"));
            return;
        }
        if (f.type == PropertyType::Choice && !f.choices.empty()) {
            size_t k = 0;
            // Both sides are JSON text, so a string keeps its quotes. With the choices Left and
            // Right, "Left" moves to index 1, "Right" wraps to 0, and an unlisted value also lands
            // on 0.
            for (size_t c = 0; c < f.choices.size(); ++c)
                if (current == json(f.choices[c]).dump()) k = (c + 1) % f.choices.size();
            CommitField(f, json(f.choices[k]).dump());
            return;
        }
        editing_ = static_cast<int>(i);
        // Typing starts from the file's own value, not from the default, so an unset field opens
        // empty.
        editText_ = f.value;
        return;
    }
}

// ---------------------------------------------------------------------------------------------
// Input

void Editor::Handle(const EditorInput& in) {
    // Kept for the keys, whose events are used without a position: A adds its point where the
    // pointer was last seen.
    if (in.kind == EditorInput::Kind::PointerMove || in.kind == EditorInput::Kind::PointerDown ||
        in.kind == EditorInput::Kind::PointerUp || in.kind == EditorInput::Kind::Wheel)
        pointer_ = in.at;
    if (session_) {
        // While playing, the pointer is the finger and Esc returns to editing.
        if (in.kind == EditorInput::Kind::KeyDown && in.key == "escape") return StopPlay();
        engine::InputSystem* input = engine::InputSystem::Current();
        if (!input || in.button != EditorInput::Button::Left) return;
        // PlayPoint clamps to the game's screen, so a drag that leaves the picture stays on its
        // edge and the release still reaches the game.
        const Vec2 px = PlayPoint(in.at);
        if (in.kind == EditorInput::Kind::PointerDown) input->PointerDown(px);
        if (in.kind == EditorInput::Kind::PointerMove) input->PointerMove(px);
        if (in.kind == EditorInput::Kind::PointerUp) input->PointerUp(px);
        return;
    }
    // From here on no game is running and canvas_ exists: StartPlay gives it up for a session, and
    // StopPlay makes it again.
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
            // An open field takes all keys for itself, so typing p or pressing Delete does not
            // start the game or remove a piece.
            if (editing_ >= 0) {
                if (k == "return" || k == "enter" || k == "keypad enter") {
                    // A copy, because CommitField ends in a rebuild of fields_. Clearing editing_
                    // before it keeps BuildFields from opening the row again.
                    const Field f = fields_[static_cast<size_t>(editing_)];
                    editing_ = -1;
                    CommitField(f, editText_);
                } else if (k == "escape") {
                    editing_ = -1;
                } else if (k == "backspace" && !editText_.empty()) {
                    // One UTF-8 character back.
                    size_t n = editText_.size() - 1;
                    while (n > 0 && (static_cast<unsigned char>(editText_[n]) & 0xC0) == 0x80) --n;
                    // n now stands on the character's first byte, since bytes of the form 10xxxxxx
                    // were stepped over. For é, stored as C3 A9, the loop goes from A9 back to C3
                    // and both bytes go.
                    editText_.erase(n);
                }
                return;
            }
            std::string error;
            // Undo can take away pieces that are selected; the Refresh inside Report drops the
            // indices past the end of their lists.
            if (in.ctrl && k == "z" && !in.shift)
                return Report(doc_.Undo(), Str("editor.status.nothingToUndo"), Str("editor.status.undone"));
            if (in.ctrl && (k == "y" || (k == "z" && in.shift)))
                return Report(doc_.Redo(), Str("editor.status.nothingToRedo"), Str("editor.status.redone"));
            if (in.ctrl && k == "s") {
                Save();
                return;
            }
            if (in.ctrl && k == "d") {
                Selection created;
                // The copies land one unit to the right and become the selection, so pressing
                // Ctrl+D again carries the row on.
                const bool ok = doc_.Duplicate(selection_, {1, 0}, &created);
                if (ok) selection_ = created;
                return Report(ok, "", Str("editor.status.duplicated"));
            }
            if (in.ctrl && k == "g") {
                snap_ = !snap_;
                return SetStatus(Str(snap_ ? "editor.status.snapOn" : "editor.status.snapOff"));
            }
            // Stops unused Ctrl combinations here, or Ctrl+A would add a point and Ctrl+P would
            // start the game.
            if (in.ctrl) return;
            if (k == "space") spaceHeld_ = true;
            if (k == "delete" || k == "backspace") {
                // A grabbed handle goes on its own; its piece stays.
                Selection gone;
                for (const PieceId& p : selection_)
                    if (p.IsPoint()) gone.push_back(p);
                if (gone.empty()) gone = selection_;
                const bool ok = !gone.empty() && doc_.Delete(gone);
                // After a deletion the old indices could name other pieces, so none are kept.
                if (ok) selection_.clear();
                return Report(ok, "", Str("editor.status.deleted"));
            }
            if (k == "a") return AddPointAt(canvas_->ScreenToWorld(pointer_));
            if (k == "r")
                return Report(doc_.Rotate(selection_, in.shift ? -15.0f : 15.0f), "",
                              Str("editor.status.rotated"));
            if (k == "f") return Report(doc_.FlipFacing(selection_), "", Str("editor.status.flipped"));
            if (k == "p") return StartPlay();
            // S both starts and cancels. Ctrl+S has already returned above.
            if (k == "s") return Solving() ? CancelSolve() : StartSolve();
            if (k == "v") tool_ = Tool::Select;
            if (k == "b") tool_ = Tool::Box;
            if (k == "g") {
                tool_ = Tool::Polygon;
                polygon_.clear();
            }
            if (k == "l") tool_ = Tool::Link;
            if (k == "escape") {
                // A running solve takes the first Escape for itself; the tool, the outline and the
                // selection are reset only by the next one.
                if (Solving()) return CancelSolve();
                tool_ = Tool::Select;
                polygon_.clear();
                selection_.clear();
                BuildFields();
            }
            if ((k == "return" || k == "enter") && tool_ == Tool::Polygon) return FinishPolygon();
            if (k == "home") FrameLevel();
            return;
        }
        case EditorInput::Kind::Wheel: {
            // Zoom about the point under the pointer, so it stays put.
            canvas_->visibleHeight *= std::pow(0.85f, in.wheel);
            canvas_->ClampView();
            // Measured after ClampView, which may have limited the zoom. If x = 10 was under the
            // pointer before and 9 is now, the centre moves by +1 and 10 is back there.
            const Vec2 after = canvas_->ScreenToWorld(in.at);
            canvas_->centre = {canvas_->centre.x + world.x - after.x, canvas_->centre.y + world.y - after.y};
            return;
        }
        case EditorInput::Kind::PointerDown:
            pressAt_ = in.at;
            // Another button, or the left one with Space held, pans and does nothing else;
            // leftDown_ stays false.
            if (in.button != EditorInput::Button::Left || spaceHeld_) {
                panning_ = true;
                panFrom_ = in.at;
                return;
            }
            leftDown_ = true;
            if (in.at.y < TOP) return;
            if (InPalette(in.at)) {
                // The hit area is the picture plus 14 pixels below it. The template is only
                // remembered here, and PointerUp decides whether it is placed.
                for (const PaletteEntry& p : palette_)
                    if (in.at.x >= p.x && in.at.x < p.x + THUMB && in.at.y >= p.y &&
                        in.at.y < p.y + THUMB + 14)
                        dragTemplate_ = p.name;
                return;
            }
            if (InPanel(in.at)) return ClickPanel(in.at);
            if (editing_ >= 0) {
                // Leaving a field keeps what was typed in it.
                const Field f = fields_[static_cast<size_t>(editing_)];
                editing_ = -1;
                CommitField(f, editText_);
            }
            if (tool_ == Tool::Link) {
                // Linking and outline corners act on the press, so the release that follows must
                // find nothing to do.
                leftDown_ = false;
                return LinkTo(world);
            }
            if (tool_ == Tool::Polygon) {
                polygon_.push_back(Snap(world));
                leftDown_ = false;
                return;
            }
            // Nothing to do yet: PointerUp makes the box from pressAt_ and the point of release.
            if (tool_ == Tool::Box) return;
            {
                const PieceId hit = doc_.HitTest(world, Tolerance(), selection_);
                // A press on empty ground starts a rubber band. Whether it was a click after all
                // is decided on release.
                if (!hit) {
                    boxSelecting_ = true;
                    return;
                }
                // Pressing a piece that is already selected keeps the whole selection, so several
                // pieces can be dragged by any one of them. Shift adds or removes the piece
                // instead.
                const bool already = std::find(selection_.begin(), selection_.end(), hit) != selection_.end();
                if (in.shift) {
                    if (already)
                        std::erase(selection_, hit);
                    else
                        selection_.push_back(hit);
                } else if (!already) {
                    // A handle (patrol point, node, door) is grabbed on its own; its piece stays shown.
                    selection_ = hit.IsPoint() ? Selection{hit.Whole(), hit} : Selection{hit};
                }
                fieldErrorPath_.clear();
                BuildFields();
                // False when Shift has just taken the piece out, so the drag that may follow moves
                // nothing.
                moving_ = std::find(selection_.begin(), selection_.end(), hit) != selection_.end();
                grabbed_ = hit;
                moveAnchor_ = doc_.Position(hit);
                // All Move calls of one drag carry the same key and a new press gets a new one;
                // PointerUp then seals the history.
                ++dragKey_;
            }
            return;
        case EditorInput::Kind::PointerMove:
            if (panning_) {
                const float ppm = canvas_->PixelsPerMetre();
                // At 40 pixels per metre, dragging 80 pixels right moves the centre 2 units left,
                // so the level follows the hand. The y sign differs because screen y grows
                // downwards and world y upwards.
                canvas_->centre = {canvas_->centre.x - (in.at.x - panFrom_.x) / ppm,
                                   canvas_->centre.y + (in.at.y - panFrom_.y) / ppm};
                canvas_->ClampView();
                panFrom_ = in.at;
                return;
            }
            if (leftDown_ && moving_) {
                const Vec2 start = canvas_->ScreenToWorld(pressAt_);
                // Counted from the press and not from the last event, so snapping applies to the
                // whole distance. Steps too small to reach the next snap point add up instead of
                // being lost.
                const Vec2 target =
                    Snap({moveAnchor_.x + world.x - start.x, moveAnchor_.y + world.y - start.y});
                const Vec2 now = doc_.Position(grabbed_);
                // Without this, a pointer moving inside one snap cell would make a string of empty
                // edits.
                if (target.x == now.x && target.y == now.y) return;
                // A handle moves alone; a piece moves with the rest of the selection.
                const Selection moved = grabbed_.IsPoint() ? Selection{grabbed_} : [&] {
                    Selection whole;
                    for (const PieceId& s : selection_)
                        if (!s.IsPoint()) whole.push_back(s);
                    return whole;
                }();
                doc_.Move(moved, {target.x - now.x, target.y - now.y}, dragKey_);
                Refresh();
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
                // Taken and cleared first, so the template drag is over whether or not the drop
                // counts.
                const std::string name = dragTemplate_;
                dragTemplate_.clear();
                // Letting go over the palette, the panel or the top strip drops the template
                // without placing it.
                if (!InPalette(in.at) && !InPanel(in.at) && in.at.y > TOP) PlaceTemplate(name, world);
                return;
            }
            if (moving_) {
                moving_ = false;
                doc_.History().Seal();
                return;
            }
            if (boxSelecting_) {
                boxSelecting_ = false;
                // Two pixels right and two down add up to 4 and still count as a click, which
                // clears the selection.
                if (std::abs(in.at.x - pressAt_.x) + std::abs(in.at.y - pressAt_.y) > 4)
                    selection_ = doc_.BoxSelect({{std::min(start.x, world.x), std::min(start.y, world.y)},
                                                 {std::max(start.x, world.x), std::max(start.y, world.y)}});
                else
                    selection_.clear();
                BuildFields();
                return;
            }
            if (tool_ == Tool::Box) {
                const Vec2 a = Snap(start), b = Snap(world);
                // A plain click with the Box tool, or a box thinner than 0.05 either way after
                // snapping, makes nothing. The tool stays on Box, so several can be drawn in a
                // row.
                if (std::abs(b.x - a.x) < 0.05f || std::abs(b.y - a.y) < 0.05f) return;
                int created = -1;
                const bool ok = doc_.AddBox(
                    {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}},
                    &created);
                if (ok) selection_ = {PieceId::Geometry(created)};
                Report(ok, "", "");
            }
            return;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Play in place

constexpr int PLAY_W = 540, PLAY_H = 960;

void Editor::StartPlay() {
    std::string text, error;
    // Only asks the document for its text. The user's file is not written, so unsaved edits are
    // played too, and a level the document refuses never starts.
    if (!doc_.Save(text, error))
        return SetStatus(game::Strings::Format("editor.status.cannotPlay", error), true);
    const std::string levelPath = options_.dataDir + "/play-level.json";
    std::ofstream(levelPath, std::ios::binary | std::ios::trunc) << text;
    playBackend_ = std::make_unique<engine::OffscreenRenderBackend>(PLAY_W, PLAY_H);
    // Tested while the canvas still exists, so a failure leaves editing as it was.
    if (!playBackend_->IsOk()) {
        playBackend_.reset();
        return SetStatus(Str("editor.status.cannotPlayHere"), true);
    }
    // One game runtime at a time: the canvas's goes while the game plays, and comes back after.
    savedCentre_ = canvas_->centre;
    savedHeight_ = canvas_->visibleHeight;
    canvas_.reset();
    game::GameSession::Options o;
    o.dataDir = options_.dataDir + "/play";
    o.headless = true;
    o.screenWidth = PLAY_W;
    o.screenHeight = PLAY_H;
    o.levelFile = levelPath;
    o.levelTitle = PlayTitle();
    o.storedValues = {{"CountTutorialFinish", "3"}, {"关卡", std::to_string(LevelNumber())}};
    std::error_code ec;
    // The play folder is emptied before the session is made, so each play starts without what an
    // earlier one stored.
    fs::remove_all(o.dataDir, ec);
    session_ = std::make_unique<game::GameSession>(o);
    playRender_ = std::make_unique<engine::RenderSystem>(*playBackend_);
    // 540 * 960 * 4 = 2073600 bytes. The texture is created once and DrawPlaying refills it each
    // frame.
    playPixels_.assign(static_cast<size_t>(PLAY_W) * PLAY_H * 4, 0);
    playTexture_ = backend_.CreateTexture(PLAY_W, PLAY_H, playPixels_.data());
    // The earliest time, on the engine's real-time clock, at which Frame taps the home screen's
    // Play button.
    nextStartTry_ = 3.125;
    playStarted_ = false;
    SetStatus(Str("editor.status.playing"));
}

void Editor::PlayArea(float& x, float& y, float& w, float& h) const {
    // Fits the 9 to 16 picture under the banner: a 1280 by 986 window leaves 960, so the scale is
    // 1, x = 370 and y = 26.
    const float top = 26, avail = static_cast<float>(backend_.Height()) - top;
    const float scale = std::min(avail / PLAY_H, static_cast<float>(backend_.Width()) / PLAY_W);
    w = PLAY_W * scale;
    h = PLAY_H * scale;
    x = (static_cast<float>(backend_.Width()) - w) / 2;
    y = top + (avail - h) / 2;
}

// A window point as the game's screen sees it: pixels from the bottom-left of its phone-sized surface.
engine::Vec2 Editor::PlayPoint(engine::Vec2 px) const {
    float x, y, w, h;
    PlayArea(x, y, w, h);
    const float sx = (px.x - x) / w * PLAY_W, sy = (px.y - y) / h * PLAY_H;
    // The y axis turns over. In a 1280 by 986 window the top middle of the picture, (640, 26),
    // becomes (270, 960).
    return {std::clamp(sx, 0.0f, static_cast<float>(PLAY_W)),
            PLAY_H - std::clamp(sy, 0.0f, static_cast<float>(PLAY_H))};
}

void Editor::StopPlay() {
    if (!session_) return;
    // The render system draws to playBackend_ and so goes before it. The session has to end before
    // a new canvas brings up its own runtime.
    playRender_.reset();
    session_.reset();
    playBackend_.reset();
    if (playTexture_) backend_.DestroyTexture(playTexture_);
    playTexture_ = 0;
    // The editing state (view, selection, history) lives here, not in the runtime: only the picture
    // is rebuilt.
    const Vec2 centre = savedCentre_;
    const float height = savedHeight_;
    canvas_ = std::make_unique<LevelCanvas>(backend_);
    canvas_->centre = centre;
    canvas_->visibleHeight = height;
    // The new canvas is empty although the document has not changed; the reset makes Refresh see a
    // difference and draw it.
    drawnRevision_ = 0;
    Refresh();
    SetStatus(Str("editor.status.backToEditing"));
}

// ---------------------------------------------------------------------------------------------
// Solving in the background: a child `webline solve` whose progress lines come through a pipe.

namespace {

// Starts `fn` in a child process of its own process group whose stdout is the returned pipe.
template <typename Fn>
pid_t StartChild(int& readFd, Fn fn) {
    int fds[2];
    // On failure -1 comes back and readFd is not written.
    if (pipe(fds) != 0) return -1;
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return -1;
    }
    if (pid == 0) {
        // Its own process group, so cancelling ends the solver's workers too.
        setpgid(0, 0);
        // After this stdout is the pipe, and both original ends are closed, so the child keeps no
        // spare copy of either.
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        const int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0) dup2(devnull, STDERR_FILENO);
        fn();
        // Reached only if fn returns, as after a failed execv. _exit skips the destructors and
        // exit handlers that the child copied from the editor, and 127 is read as a failed solve.
        _exit(127);
    }
    // Parent and child both set the group, because either may run first and Stop signals the group
    // by this number.
    setpgid(pid, pid);
    // While the parent held this end open, reading could not report the end of the pipe.
    close(fds[1]);
    // Without blocking, Drain returns once the pipe is empty instead of holding up the frame.
    fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    readFd = fds[0];
    return pid;
}

void Drain(int fd, std::string& into) {
    char buf[4096];
    for (;;) {
        const ssize_t n = read(fd, buf, sizeof buf);
        // 0 is the end of the pipe. A negative result includes having nothing to read for now, and
        // a later frame tries again.
        if (n <= 0) break;
        into.append(buf, static_cast<size_t>(n));
    }
}

void Stop(pid_t& pid, int& fd) {
    // No child. The calls below must not run with 0, for which kill would signal the editor's own
    // process group.
    if (pid <= 0) return;
    // The negative number reaches the whole group, the solver's workers included; the second call
    // covers a child that has no group of its own yet.
    kill(-pid, SIGTERM);
    kill(pid, SIGTERM);
    int status = 0;
    // Blocks until the child is gone, which also keeps it from lingering as a zombie.
    waitpid(pid, &status, 0);
    close(fd);
    pid = -1;
    fd = -1;
}

}  // namespace

void Editor::StartSolve() {
    std::string text, error;
    if (!doc_.Save(text, error))
        return SetStatus(game::Strings::Format("editor.status.cannotSolve", error), true);
    solveLevel_ = options_.dataDir + "/solve-level.json";
    solveOut_ = options_.dataDir + "/solve-out.jsonl";
    std::ofstream(solveLevel_, std::ios::binary | std::ios::trunc) << text;
    std::error_code ec;
    // A file left from an earlier run must not be taken for this run's result.
    fs::remove(solveOut_, ec);
    std::vector<std::string> args = {options_.selfExe,
                                     "solve",
                                     "--level",
                                     solveLevel_,
                                     "--out",
                                     solveOut_,
                                     "--jobs",
                                     "2",
                                     "--progress",
                                     "--number",
                                     std::to_string(LevelNumber())};
    const std::string exe = options_.selfExe;
    solvePid_ = StartChild(solveFd_, [&args, &exe] {
        std::vector<char*> argv;
        // execv wants writable char pointers and a null at the end. They point into args, which
        // outlives the call, so the vector may not change any more.
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(exe.c_str(), argv.data());
    });
    if (solvePid_ < 0) return SetStatus(Str("editor.status.solveFailed"), true);
    solveBuffer_.clear();
    solveProgress_ = 0;
    solveDetail_.clear();
    // Remembers which state of the document is being solved; a win is kept only if this still
    // matches at the end.
    solutionRevision_ = doc_.Revision();
    SetStatus(Str("editor.status.solving"));
}

void Editor::CancelSolve() {
    // Search and replay both count as solving here, and Stop does nothing for the one that is not
    // running.
    if (!Solving()) return;
    Stop(solvePid_, solveFd_);
    Stop(replayPid_, replayFd_);
    SetStatus(Str("editor.status.solveCancelled"));
}

// Called at the start of each frame, during play too. It does not wait: the pipe is non-blocking
// and the child is only asked whether it has ended.
void Editor::PollSolve() {
    PollReplay();
    if (solvePid_ <= 0) return;
    Drain(solveFd_, solveBuffer_);
    // Takes whole lines only. A line cut off in the middle stays in the buffer until its rest
    // arrives.
    for (size_t nl; (nl = solveBuffer_.find('\n')) != std::string::npos;) {
        const std::string line = solveBuffer_.substr(0, nl);
        solveBuffer_.erase(0, nl + 1);
        if (line.rfind("progress ", 0) == 0) {
            const auto p = json::parse(line.substr(9), nullptr, false);
            // Other output is ignored, and a positive maxShots keeps the division below defined.
            if (p.is_object() && p.value("maxShots", 0) > 0) {
                const float byShots =
                    static_cast<float>(p.value("shot", 0)) / static_cast<float>(p.value("maxShots", 1));
                const float byKills =
                    p.value("enemies", 0) > 0
                        ? static_cast<float>(p.value("kills", 0)) / static_cast<float>(p.value("enemies", 1))
                        : 0.0f;
                // Shot 3 of 10 with 2 of 4 enemies down gives max(0.3, 0.5 * 0.9) = 0.45. The bar
                // never falls back when maxShots grows, and stops at 0.95 until a win sets it to
                // 1.
                solveProgress_ = std::max(solveProgress_, std::min(0.95f, std::max(byShots, byKills * 0.9f)));
                solveDetail_ =
                    game::Strings::Format("editor.solve.progress", p.value("shot", 0), p.value("kills", 0),
                                          p.value("enemies", 0), p.value("tried", 0L));
            }
            continue;
        }
        // "  tried 1200 sequences, 40 won (3.33%), …": the difficulty is the shots of the win plus
        // log2(tried / won).
        long tried = 0, won = 0;
        // The leading space in the format takes any indentation. The counts are stored only when
        // both were read, for LoadSolution to work out the difficulty.
        if (std::sscanf(line.c_str(), " tried %ld sequences, %ld won", &tried, &won) == 2) {
            solveTried_ = tried;
            solveWon_ = won;
        }
    }
    int status = 0;
    // Gives 0 while the child still runs, so everything below happens once, after it has ended.
    if (waitpid(solvePid_, &status, WNOHANG) != solvePid_) return;
    Drain(solveFd_, solveBuffer_);
    close(solveFd_);
    solvePid_ = -1;
    solveFd_ = -1;
    // A child ended by a signal counts as -1. Together with 2 for bad input and 127 for a failed
    // start, that shows as a failed solve, while 1 means no win was found.
    const int rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (rc == 0 && solutionRevision_ == doc_.Revision()) {
        std::ifstream in(solveOut_, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        LoadSolution(ss.str());
        solveProgress_ = 1;
        // Reads solution_, which LoadSolution has just set. The final status comes from PollReplay
        // once the replay ends.
        StartReplay();
    } else {
        // Without a win for the present document the earlier solution goes too, with its drawing
        // and its difficulty, so Save has none to write.
        solution_.clear();
        view_ = {};
        difficulty_.clear();
        if (rc == 0)
            SetStatus(Str("editor.status.solveStale"), true);
        else
            SetStatus(Str(rc == 1 ? "editor.status.notSolved" : "editor.status.solveFailed"), true);
    }
}

// The winning line is drawn from a replay of the win on the real game, in a child process (one game
// session per process), its view sent back as JSON.
void Editor::StartReplay() {
    game::editor::SolutionReplay::Options o;
    // The snapshot the solver was given, not the document, so the replay runs on the level that
    // was won.
    o.levelPath = solveLevel_;
    o.number = LevelNumber();
    o.scriptText = solution_;
    o.dataDir = options_.dataDir + "/replay";
    replayBuffer_.clear();
    // Runs in the forked copy of the editor without starting another program, so o is at hand
    // through the copied memory.
    replayPid_ = StartChild(replayFd_, [&o] {
        const std::string text = game::editor::SolutionReplay::Replay(o).ToJson() + "\n";
        for (size_t done = 0; done < text.size();) {
            // write may take fewer bytes than offered, so the loop goes on from where it stopped.
            const ssize_t n = write(STDOUT_FILENO, text.data() + done, text.size() - done);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        _exit(0);
    });
    // With no child to wait for, the estimate from LoadSolution stays and the solve is reported at
    // once.
    if (replayPid_ < 0) SetStatus(game::Strings::Format("editor.status.solved", view_.shots.size()));
}

void Editor::PollReplay() {
    if (replayPid_ <= 0) return;
    Drain(replayFd_, replayBuffer_);
    int status = 0;
    if (waitpid(replayPid_, &status, WNOHANG) != replayPid_) return;
    // Picks up what was written between the first drain and the child's end; the JSON below is
    // read only as a whole.
    Drain(replayFd_, replayBuffer_);
    close(replayFd_);
    replayPid_ = -1;
    replayFd_ = -1;
    // The replay's positions replace the estimate from the script alone.
    game::editor::SolutionView view;
    // A reply that cannot be read, or one without shots, leaves the estimate in place. The status
    // reports the solve either way.
    if (game::editor::SolutionView::FromJson(replayBuffer_, view) && !view.shots.empty())
        view_ = std::move(view);
    SetStatus(game::Strings::Format("editor.status.solved", view_.shots.size()));
}

void Editor::LoadSolution(const std::string& scriptText) {
    solution_ = scriptText;
    view_ = {};
    // Until the replay comes back: each shot's aim from the script (a press at the screen's middle and
    // a drag towards the aim), from the hero's start.
    std::istringstream lines(scriptText);
    std::string line;
    const Vec2 start{doc_.Level().heroPosition.x, doc_.Level().heroPosition.y};
    while (std::getline(lines, line)) {
        const json j = json::parse(line, nullptr, false);
        // Each move line counts as one shot; other lines, and text that is no JSON, are passed
        // over.
        if (!j.is_object() || j.value("pointer", "") != "move") continue;
        // Positions are fractions of a 540 by 960 screen, turned into pixels so that both axes
        // have the same scale. A missing one counts as the middle.
        const float dx = (j.value("x", 0.5f) - 0.5f) * 540.0f, dy = (j.value("y", 0.5f) - 0.5f) * 960.0f;
        const float len = std::sqrt(dx * dx + dy * dy);
        // A move back to the middle has no direction to draw.
        if (len < 1e-3f) continue;
        game::editor::SolutionView::Shot s;
        s.from = start;
        // Three units from the hero along the aim. For x 0.5 and y 0.75 the offset is (0, 240), so
        // the line points straight up.
        s.aimTo = {start.x + dx / len * 3, start.y + dy / len * 3};
        view_.shots.push_back(s);
    }
    difficulty_.clear();
    // The logarithm needs both counts above zero; otherwise the difficulty stays empty.
    if (solveWon_ > 0 && solveTried_ > 0) {
        // Three shots with 40 wins in 1200 tries give 3 + log2(30) = 7.9.
        const double d = static_cast<double>(view_.shots.size()) +
                         std::log2(static_cast<double>(solveTried_) / static_cast<double>(solveWon_));
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.1f", d);
        difficulty_ =
            game::Strings::Format("editor.solve.difficulty", buf, view_.shots.size(), solveWon_, solveTried_);
    }
}

// ---------------------------------------------------------------------------------------------
// Drawing

void Editor::SetStatus(const std::string& text, bool error) {
    // There is one status line, so each call replaces the last message; errors go to the log as
    // well.
    status_ = text;
    statusError_ = error;
    if (error) engine::Log::Warning("editor: " + text);
}

void Editor::Frame(double dt) {
    PollSolve();
    if (session_) {
        // Into the level from the home screen, as a player's first tap would; tried again until the
        // home screen takes it (it ignores touches while it fades in).
        const double now = engine::Time::realtimeSinceStartup();
        // Stays set once the level has begun, so coming back to the home screen later does not tap
        // Play again.
        if (game::GameController::IsPlaying()) playStarted_ = true;
        // The tiny allowance keeps a clock value just short of the mark by rounding from costing
        // another frame.
        if (!playStarted_ && now + 1e-6 >= nextStartTry_) {
            nextStartTry_ = now + 0.5;
            engine::UiPath::Tap("HomeCanvas/Play");
        }
        session_->Frame(dt);
        DrawPlaying();
        return;
    }
    Refresh();
    for (const std::string& p : pendingShots_) canvas_->RequestScreenshot(p);
    pendingShots_.clear();
    // The counter belongs to the canvas, which is replaced after each play, so only the difference
    // is added to the editor's own total.
    const int before = canvas_->ScreenshotsFailed();
    canvas_->Draw([this](engine::RenderBackend& b, const engine::Camera*) { DrawOverlay(b); });
    shotsFailed_ += canvas_->ScreenshotsFailed() - before;
}

void Editor::DrawPlaying() {
    // The game draws on its offscreen surface, and the loop copies that into the texture for the
    // window. Alpha is set to 255 so that nothing behind shows through.
    playRender_->RenderFrame();
    for (int y = 0; y < PLAY_H; ++y)
        for (int x = 0; x < PLAY_W; ++x) {
            const engine::Rgba8 p = playBackend_->GetPixel(x, y);
            uint8_t* d = &playPixels_[(static_cast<size_t>(y) * PLAY_W + x) * 4];
            d[0] = p.r, d[1] = p.g, d[2] = p.b, d[3] = 255;
        }
    backend_.UpdateTexture(playTexture_, playPixels_.data());
    float x, y, w, h;
    PlayArea(x, y, w, h);
    backend_.BeginFrame({0.05f, 0.05f, 0.07f, 1});
    // Texture corner (0, 0) goes to the top left, so row 0 of the copied pixels lies at the top of
    // the picture.
    const engine::Vertex v[4] = {{x, y, 255, 255, 255, 255, 0, 0},
                                 {x + w, y, 255, 255, 255, 255, 1, 0},
                                 {x + w, y + h, 255, 255, 255, 255, 1, 1},
                                 {x, y + h, 255, 255, 255, 255, 0, 1}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    backend_.DrawGeometry(v, 4, idx, 6, playTexture_);
    Draw2D& d = draw_;
    d.Rect(0, 0, static_cast<float>(backend_.Width()), 26, PANEL);
    d.Text(Str("editor.play.banner"), 15, ACCENT, {10, 4});
    // Shapes still queued have to reach the backend before the frame ends.
    d.Flush();
    backend_.EndFrame();
    // Saved from the window's backend after EndFrame, because there is no canvas to ask during
    // play; the picture then includes the banner.
    for (const std::string& p : pendingShots_)
        if (!backend_.SavePng(p)) ++shotsFailed_;
    pendingShots_.clear();
}

}  // namespace app::editor
