/*
 * Links a component to its object and the Runtime: the enabled switch leads to the enable and
 * disable hooks, and coroutines are started and stopped by owner. Without a Runtime the switch is
 * just stored and no coroutine starts.
 */
#include "engine/core/Component.h"

#include "engine/core/Runtime.h"

namespace engine {

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name; }
bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    Runtime* rt = Runtime::Get();
    // The flag is already stored, so a component on an inactive object keeps the choice without a
    // hook running now.
    if (!rt || destroyed_ || !gameObject_->activeInHierarchy()) return;
    if (on)
        rt->ActivateComponent(this);
    else if (enabledInHierarchy_) {
        // Cleared first, so during OnDisable the component already counts as not enabled; its
        // subscriptions end only after the hook.
        enabledInHierarchy_ = false;
        OnDisable();
        EndEnabledSubscriptions();
    }
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    Runtime* rt = Runtime::Get();
    if (!rt || destroyed_ || !gameObject_->activeInHierarchy()) return {};  // an inactive object runs none
    return rt->Routines().Start(this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle& handle) {
    if (Runtime* rt = Runtime::Get()) rt->Routines().Stop(handle);
    handle.Reset();
}

void Component::StopAllCoroutines() {
    if (Runtime* rt = Runtime::Get()) rt->Routines().StopAll(this);
}

}  // namespace engine
