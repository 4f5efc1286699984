#include "engine/input/InputSystem.h"

#include "engine/input/Input.h"
#include "engine/input/Screen.h"

namespace engine {

InputSystem::InputSystem() {
    queue_.reserve(64);
    Input::state_ = {};
    current_ = this;
}

InputSystem::~InputSystem() {
    if (current_ == this) current_ = nullptr;
    Input::state_ = {};
}

Vec2 InputSystem::NormalisedToPixels(float nx, float ny) {
    return {nx * static_cast<float>(Screen::width()), ny * static_cast<float>(Screen::height())};
}

bool InputSystem::ScriptPointer(std::string_view action, float nx, float ny) {
    Vec2 px = NormalisedToPixels(nx, ny);
    if (action == "down")
        PointerDown(px);
    else if (action == "move")
        PointerMove(px);
    else if (action == "up")
        PointerUp(px);
    else
        return false;
    return true;
}

void InputSystem::Push(Kind kind, Vec2 px) {
    // Only the latest position matters between two presses, so runs of moves collapse into one.
    if (kind == Kind::Move && queue_.size() > head_ && queue_.back().kind == Kind::Move) {
        queue_.back().px = px;
        return;
    }
    queue_.push_back({kind, px});
}

void InputSystem::OnInput() {
    Input::State& st = Input::state_;
    st.down = st.up = st.cancelled = false;
    const Vec2 before = st.position;
    const bool wasPresent = st.present;
    bool changed = false;
    while (head_ < queue_.size()) {
        const Event e = queue_[head_];
        // One press or release per frame, and it ends the frame's events: a move queued after a
        // press waits for the next frame, so the press keeps its own point.
        if (changed) break;
        ++head_;
        if (e.kind != Kind::Cancel) {
            st.position = e.px;
            st.present = true;
        }
        switch (e.kind) {
            case Kind::Move:
                break;
            case Kind::Down:
                if (st.held) break;  // a second finger-down while held is not a new press
                st.held = st.down = changed = true;
                break;
            case Kind::Up:
            case Kind::Cancel:
                if (!st.held) break;
                st.held = false;
                st.up = changed = true;
                st.cancelled = e.kind == Kind::Cancel;
                break;
        }
    }
    if (head_ == queue_.size()) {
        queue_.clear();
        head_ = 0;
    }
    // The first sighting of the pointer is a placement, not a movement.
    st.delta = wasPresent ? st.position - before : Vec2{};
}

void InputSystem::OnApplicationPause(bool paused) {
    if (paused && (Input::state_.held || queue_.size() > head_)) PointerCancel();
}

}  // namespace engine
