/*
 * Keeps the steps in one list with a cursor that counts those applied: steps before it can be
 * undone, steps from it on redone. Push cuts the redo tail, then extends the last step or appends
 * one. Undo and Redo return pointers into the list, so the caller copies the tree before the next
 * Push or Clear.
 */
#include "game/editor/EditHistory.h"

namespace game::editor {

void EditHistory::Push(const std::string& label, uint64_t mergeKey, Tree before, Tree after) {
    steps_.resize(cursor_);
    if (mergeKey != 0 && !sealed_ && !steps_.empty() && steps_.back().mergeKey == mergeKey &&
        steps_.back().label == label) {
        // The step's first before tree stays, so a drag from 1 through 2 to 3 goes back to 1 in
        // one undo.
        steps_.back().after = std::move(after);
        return;
    }
    steps_.push_back({label, mergeKey, std::move(before), std::move(after)});
    if (steps_.size() > MAX_STEPS) steps_.erase(steps_.begin());
    cursor_ = steps_.size();
    sealed_ = mergeKey == 0;
}

const EditHistory::Tree* EditHistory::Undo() {
    if (!CanUndo()) return nullptr;
    sealed_ = true;
    return &steps_[--cursor_].before;
}

const EditHistory::Tree* EditHistory::Redo() {
    if (!CanRedo()) return nullptr;
    sealed_ = true;
    return &steps_[cursor_++].after;
}

std::string EditHistory::UndoLabel() const {
    return CanUndo() ? steps_[cursor_ - 1].label : std::string();
}

std::string EditHistory::RedoLabel() const {
    return CanRedo() ? steps_[cursor_].label : std::string();
}

void EditHistory::Clear() {
    steps_.clear();
    cursor_ = 0;
    sealed_ = true;
}

}  // namespace game::editor
