/*
 * Keeps the states in a vector and finds them through a name-to-index map, so an index stays valid
 * when states are added or replaced.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/anim/AnimationClip.h"

namespace engine {

int AnimatorController::AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed) {
    if (auto it = byName_.find(name); it != byName_.end()) {
        states_[static_cast<size_t>(it->second)] = {std::move(name), std::move(clip), speed};
        return it->second;
    }
    const int index = static_cast<int>(states_.size());
    // The map copies the name first, because the next line moves it away.
    byName_.emplace(name, index);
    states_.push_back({std::move(name), std::move(clip), speed});
    return index;
}

int AnimatorController::FindState(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? -1 : it->second;
}

}  // namespace engine
