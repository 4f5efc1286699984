#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/math/Vec2.h"

namespace engine {

// Collects raw pointer events between frames (mouse, touch or script) and latches them into Input at
// the start of each frame. At most one press or release is latched per frame; a second one waits
// for the next frame, so a down and up arriving together still read as a press and then a release.
class InputSystem : public RuntimeSystem {
  public:
    enum class Kind { Down, Move, Up, Cancel };

    InputSystem();
    ~InputSystem() override;
    static InputSystem* Current() { return current_; }

    // Positions in screen pixels, origin bottom-left.
    void PointerDown(Vec2 px) { Push(Kind::Down, px); }
    void PointerMove(Vec2 px) { Push(Kind::Move, px); }
    void PointerUp(Vec2 px) { Push(Kind::Up, px); }
    void PointerCancel() { Push(Kind::Cancel, {}); }
    // A script line: action "down", "move" or "up" at normalised (x, y), origin bottom-left.
    // Returns false for an unknown action.
    bool ScriptPointer(std::string_view action, float nx, float ny);
    static Vec2 NormalisedToPixels(float nx, float ny);

    size_t Pending() const { return queue_.size(); }
    void OnInput() override;
    // Application pause lifts the finger: nothing stays held across a trip to the background.
    void OnApplicationPause(bool paused) override;

  private:
    struct Event {
        Kind kind;
        Vec2 px;
    };
    void Push(Kind kind, Vec2 px);

    static inline InputSystem* current_ = nullptr;
    std::vector<Event> queue_;
    size_t head_ = 0;
};

}  // namespace engine
