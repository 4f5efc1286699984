#pragma once
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/math/Vec2.h"
#include "game/editor/EditHistory.h"
#include "game/editor/PieceId.h"
#include "game/levels/LevelFile.h"

namespace game::editor {

// A problem with one field of the document, in the level reader's own words.
struct FieldError {
    std::string field;    // "objects[3].overrides.maxHealth"
    std::string message;  // the full message: "level12.json: objects[3].overrides.maxHealth: expected ..."
};

// One level being edited: the file's JSON tree in its own key order (what is saved), and the typed
// level the reader makes of it (what is drawn and checked). Every change goes through a command of the
// history, so it can be undone; `Revision()` changes with every edit, undo and redo.
class LevelDocument {
  public:
    using Tree = nlohmann::ordered_json;

    // A new, empty room: floor, walls, the hero's start and a camera range.
    LevelDocument();
    // From a file's text; false with `error` as the reader reports it ("<source>: field: problem").
    bool Load(std::string_view text, const std::string& source, std::string& error);
    bool LoadFile(const std::string& path, std::string& error);

    // The file text: the shipped files' style (one geometry piece or object per line, keys in the order
    // they were read, new keys in a fixed order). False with the reader's message when the reader would
    // refuse the result (the text is then not written).
    bool Save(std::string& text, std::string& error) const;
    bool SaveFile(const std::string& path, std::string& error) const;
    // The text whatever the reader thinks of it (for showing, diffing).
    std::string Text() const;

    const Tree& Json() const { return tree_; }
    const std::string& Source() const { return source_; }
    // The typed level as the reader makes it of the current tree; `Valid()` false when the reader
    // refuses it (then `Level()` is the last good one and `Error()` says why).
    const LevelFile& Level() const { return level_; }
    bool Valid() const { return error_.empty(); }
    const std::string& Error() const { return error_; }
    // Problems the templates would report for overrides (wrong types, bad indices), at their fields.
    const std::vector<FieldError>& OverrideErrors() const { return overrideErrors_; }
    uint64_t Revision() const { return revision_; }
    bool Dirty() const { return revision_ != savedRevision_; }
    void MarkSaved() { savedRevision_ = revision_; }

    // ---- Selection and hit testing (world metres) ----
    // The topmost piece or point under `p` within `tolerance`: points of selected pieces first, then
    // objects, the hero, camera limits, geometry.
    PieceId HitTest(engine::Vec2 p, float tolerance, const Selection& selected = {}) const;
    // Whole pieces whose bounds lie inside `r` (objects by their position).
    Selection BoxSelect(const Rect& r) const;
    Rect Bounds(const PieceId& id) const;
    // The world position of a piece (its "position") or point.
    engine::Vec2 Position(const PieceId& id) const;

    // ---- Snapping ----
    // `p` moved to the nearest grid point (grid > 0) and, within `reach`, onto the edges of other
    // geometry (the nearest edge line wins over the grid on that axis). `ignore` are the pieces being
    // dragged.
    engine::Vec2 Snap(engine::Vec2 p, float grid, float reach, const Selection& ignore = {}) const;

    // ---- Commands (each one undo step; false with `error` when nothing was changed) ----
    // A template at `at` with no overrides; its new object index in `created`.
    // `overrides` (an object, or null for none) go on the new object in the same step.
    bool Place(const std::string& templateName, engine::Vec2 at, int* created = nullptr,
               const nlohmann::json& overrides = nullptr);
    // Moves pieces or points by `delta`. Calls with the same ids and `mergeKey` != 0 in a row become one
    // undo step (one drag); start a new drag with a new key.
    bool Move(const Selection& ids, engine::Vec2 delta, uint64_t mergeKey = 0);
    // Geometry turns about z; objects about z too (the third Euler angle).
    bool Rotate(const Selection& ids, float degrees);
    // Enemies: "direction" Left <-> Right; other objects: a half turn about y.
    bool FlipFacing(const Selection& ids);
    // Copies offset by `offset`; their ids in `created` (links inside the copied set follow the copies).
    bool Duplicate(const Selection& ids, engine::Vec2 offset, Selection* created = nullptr);
    // Removes pieces, or points of a polygon / point list; links to removed objects are dropped and
    // later object indices in links are renumbered.
    bool Delete(const Selection& ids);
    // One override of an object (null removes it). A value the template would reject is refused with
    // its message in `error` (nothing changes).
    bool SetProperty(int object, const std::string& key, const nlohmann::json& value, std::string& error);
    // A top-level or piece field ("name", "theme", "geometry[2].tag", "hero.rotation", ...) by its path;
    // refused with the reader's message when the reader would reject the value.
    bool SetField(const std::string& path, const nlohmann::json& value, std::string& error);
    bool AddBox(const Rect& r, int* created = nullptr);
    // World points of an outline (either winding); refused with the reader's message when it crosses
    // itself or encloses no area.
    bool AddPolygon(const std::vector<engine::Vec2>& worldPoints, std::string& error, int* created = nullptr);
    // A point inserted after `after` (-1: at the front) of a polygon outline or point list, at a world point.
    bool AddPoint(const PieceId& piece, PieceId::Points list, int after, engine::Vec2 world,
                  std::string& error);
    // A crate's occupant: the enemy inside ("inWoodenCrate" set on it and cleared on the old one);
    // enemy -1 empties the crate.
    bool SetOccupant(int crate, int enemy, std::string& error);
    // Puts a switch-door's door at a world point (the line from the switch to it is the link).
    bool LinkSwitchDoor(int switchDoor, engine::Vec2 doorAt, std::string& error);

    EditHistory& History() { return history_; }
    bool Undo();
    bool Redo();
    bool CanUndo() const { return history_.CanUndo(); }
    bool CanRedo() const { return history_.CanRedo(); }

    // The space a placed object (its JSON) takes in the world, about its position.
    static Rect Footprint(const Tree& object);

    // ---- Field validation ----
    // What the reader or the template would say about `value` at `path` (empty when fine).
    std::string CheckField(const std::string& path, const nlohmann::json& value) const;

  private:
    bool Commit(Tree next, const std::string& label, uint64_t mergeKey, std::string* error);
    void Refresh();
    Tree tree_;
    std::string source_ = "untitled.json";
    LevelFile level_;
    std::string error_;
    std::vector<FieldError> overrideErrors_;
    std::map<std::string, std::vector<std::string>> checked_;  // override checks already made
    EditHistory history_;
    uint64_t revision_ = 1;
    mutable uint64_t savedRevision_ = 1;  // a save changes what is on disk, not the document
};

}  // namespace game::editor
