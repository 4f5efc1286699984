#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AnimationClip;

struct AnimatorState {
    std::string name;  // the game's state name, "Armature_001|Ground_Idle"
    std::shared_ptr<const AnimationClip> clip;
    float speed = 1;  // multiplies the animator's speed while this state plays
};

// Maps state names to clips. Built in code or read from content/anim/controllers/<id>.json;
// shared read-only between the animators that use it.
class AnimatorController {
  public:
    // Adds or replaces a state; returns its index.
    int AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed = 1);
    int FindState(std::string_view name) const;  // -1 when absent
    const AnimatorState& State(int index) const { return states_[static_cast<size_t>(index)]; }
    int StateCount() const { return static_cast<int>(states_.size()); }

    // Played when an animator starts with nothing asked for; empty for none.
    std::string defaultState;

  private:
    std::vector<AnimatorState> states_;
    std::map<std::string, int, std::less<>> byName_;
};

}  // namespace engine
