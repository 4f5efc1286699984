#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace game::editor {

// One undo history of whole-document states: a level is a few kilobytes, so each step keeps the tree
// before and after it, which makes every command undoable the same way and keeps undo exact.
class EditHistory {
  public:
    using Tree = nlohmann::ordered_json;
    static constexpr size_t MAX_STEPS = 500;

    struct Step {
        std::string label;  // "Move", "Set maxHealth", ...
        uint64_t mergeKey = 0;
        Tree before, after;
    };
    // Records a change; merged into the last step when `mergeKey` is non-zero and equals its key
    // (a drag in progress). Drops any redo steps.
    void Push(const std::string& label, uint64_t mergeKey, Tree before, Tree after);
    // The tree to go back to (nullptr when there is nothing to undo), moving the cursor.
    const Tree* Undo();
    const Tree* Redo();
    bool CanUndo() const { return cursor_ > 0; }
    bool CanRedo() const { return cursor_ < steps_.size(); }
    // The label of the step Undo / Redo would take ("" when none).
    std::string UndoLabel() const;
    std::string RedoLabel() const;
    // Ends a merge run: the next Push starts a new step even with the same key.
    void Seal() { sealed_ = true; }
    void Clear();
    size_t Size() const { return steps_.size(); }

  private:
    std::vector<Step> steps_;
    size_t cursor_ = 0;
    bool sealed_ = true;
};

}  // namespace game::editor
