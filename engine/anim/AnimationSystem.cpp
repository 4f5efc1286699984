/*
 * Keeps a static list of raw animator pointers and steps them in the order they registered.
 * Advance can fire event handlers that enable or disable animators, so while a step runs the list
 * may grow at its end but is not shortened: leavers become null entries, removed once the loop is
 * over.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>
#include <vector>

#include "engine/anim/Animator.h"

namespace engine {
namespace {

struct Registry {
    std::vector<Animator*> list;
    bool stepping = false;
    bool holes = false;
    Registry() { list.reserve(256); }
};

Registry& R() {
    static Registry r;
    return r;
}

}  // namespace

void AnimationSystem::Register(Animator* animator) {
    auto& list = R().list;
    if (std::find(list.begin(), list.end(), animator) == list.end()) list.push_back(animator);
}

void AnimationSystem::Unregister(Animator* animator) {
    Registry& r = R();
    auto it = std::find(r.list.begin(), r.list.end(), animator);
    if (it == r.list.end()) return;
    if (r.stepping) {
        *it = nullptr;  // event handlers may disable animators mid-step
        r.holes = true;
    } else {
        r.list.erase(it);
    }
}

size_t AnimationSystem::ActiveCount() {
    const auto& list = R().list;
    return static_cast<size_t>(
        std::count_if(list.begin(), list.end(), [](Animator* a) { return a != nullptr; }));
}

void AnimationSystem::OnAnimate(float deltaTime) {
    Registry& r = R();
    r.stepping = true;
    const size_t n = r.list.size();  // animators enabled during the step wait for the next frame
    // Goes by index, since a registration during the step can reallocate the list.
    for (size_t i = 0; i < n; ++i)
        if (Animator* a = r.list[i]) a->Advance(deltaTime);
    r.stepping = false;
    if (r.holes) {
        std::erase(r.list, nullptr);
        r.holes = false;
    }
}

}  // namespace engine
