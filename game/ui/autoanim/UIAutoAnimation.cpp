/*
 * Plays staggered entrances and exits over the texts and images below an object. The resting state
 * of each element is recorded once in parallel lists, and each animation blends between that state
 * and an away state derived from the preset. Starting one stops whatever was running and launches
 * a routine per kind (alpha, position, scale, rotation), which count themselves in and out for the
 * finish events. A preset can also schedule a follow-up entrance or exit, which Update starts when
 * it is due.
 */
#include "game/ui/autoanim/UIAutoAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "kit/helpers/GameHelper.h"

namespace game {
namespace {

// Static because callers keep references to it, and a running animation holds one across frames.
const SOAnimationPresets& DefaultPresets() {
    static const SOAnimationPresets p{};
    return p;
}

// Brings an angle into 0 up to but not including 360: -90 becomes 270. A tiny negative angle can
// round to 360 after the addition, which the last line turns into 0.
float Wrap360(float deg) {
    float d = std::fmod(deg, 360.0f);
    if (d < 0) d += 360.0f;
    return d >= 360.0f ? 0.0f : d;
}

}  // namespace

void UIAutoAnimation::Awake() { GetComponentsList(); }

// The order in which elements are collected is the order in which they are staggered.
void UIAutoAnimation::Collect(engine::GameObject* go) {
    // Pre-order: the node's label, then its image, then each child's subtree in order.
    if (auto* t = go->GetComponent<engine::Text>()) componentList.push_back(t);
    if (auto* i = go->GetComponent<engine::Image>()) componentList.push_back(i);
    if (auto* g = go->GetComponent<engine::HorizontalOrVerticalLayoutGroup>()) layoutGroupList.push_back(g);
    for (engine::Transform* c : go->transform()->children()) Collect(c->gameObject());
}

// Takes the current values as the resting state, so a call in mid-animation would record
// half-moved elements as their proper places. Elements added later are not animated until this
// runs again.
void UIAutoAnimation::GetComponentsList() {
    componentList.clear();
    layoutGroupList.clear();
    Collect(gameObject());
    const size_t n = componentList.size();
    rectTransformList.assign(n, nullptr);
    originalAlpha.assign(n, 1);
    originalPosition.assign(n, {});
    originalScale.assign(n, {1, 1, 1});
    originalRotation.assign(n, {});
    for (size_t i = 0; i < n; ++i) {
        engine::Graphic* g = componentList[i];
        originalAlpha[i] = g->color.a;
        rectTransformList[i] = g->GetComponent<engine::RectTransform>();
        if (rectTransformList[i]) originalPosition[i] = rectTransformList[i]->anchoredPosition;
        originalScale[i] = g->transform()->localScale();
        engine::Vec3 e = g->transform()->localEulerAngles();
        originalRotation[i] = {Wrap360(e.x), Wrap360(e.y), Wrap360(e.z)};
    }
    // Reserving now lets each animation refill its timers without allocating.
    for (auto& side : _buffers)
        for (auto& b : side) {
            b.delay.reserve(n);
            b.elapsed.reserve(n);
        }
}

const SOAnimationPresets& UIAutoAnimation::Presets(bool entrance) const {
    const auto& p = entrance ? animationEntrancePresets : animationExitPresets;
    return p ? *p : DefaultPresets();
}

// Every kind is packed into a Vec3 so that one loop can blend them all; alpha travels in x.
engine::Vec3 UIAutoAnimation::Resting(Kind k, size_t i) const {
    switch (k) {
        case Kind::Alpha: return {originalAlpha[i], 0, 0};
        case Kind::Position: return {originalPosition[i].x, originalPosition[i].y, 0};
        case Kind::Scale: return originalScale[i];
        case Kind::Rotation: return originalRotation[i];
    }
    return {};
}

// Position and rotation add the preset's offset, while scale multiplies by it: a resting position
// of (10, 20) with offset (0, -50) gives (10, -30), and a scale of 2 with offset 0.5 gives 1.
engine::Vec3 UIAutoAnimation::Away(Kind k, size_t i, const SOAnimationPresets& p) const {
    switch (k) {
        case Kind::Alpha: return {0, 0, 0};
        case Kind::Position:
            return {originalPosition[i].x + p.offsetPosition.x, originalPosition[i].y + p.offsetPosition.y, 0};
        case Kind::Scale: return {originalScale[i].x * p.offsetScale.x, originalScale[i].y * p.offsetScale.y, 0};
        case Kind::Rotation: return originalRotation[i] + p.offsetRotation;
    }
    return {};
}

void UIAutoAnimation::Set(Kind k, size_t i, engine::Vec3 v) {
    engine::Graphic* g = componentList[i];
    switch (k) {
        case Kind::Alpha: g->color.a = v.x; break;
        case Kind::Position:
            if (rectTransformList[i]) rectTransformList[i]->anchoredPosition = {v.x, v.y};
            break;
        case Kind::Scale: g->transform()->SetLocalScale(v); break;
        case Kind::Rotation: g->transform()->SetLocalEulerAngles(v); break;
    }
}

void UIAutoAnimation::RebuildLayouts() {
    for (auto* g : layoutGroupList) g->SetLayoutNow();
}

// Changes only what is shown, not originalAlpha, so a later entrance can still return to the
// recorded alpha.
void UIAutoAnimation::SetAllColorAlpha_Zero() {
    for (size_t i = 0; i < componentList.size(); ++i) Set(Kind::Alpha, i, {0, 0, 0});
}

void UIAutoAnimation::SetAllPosition_Offset(const SOAnimationPresets& presets) {
    for (size_t i = 0; i < componentList.size(); ++i) Set(Kind::Position, i, Away(Kind::Position, i, presets));
}

void UIAutoAnimation::EntranceAnimation() { Start(true); }
void UIAutoAnimation::ExitAnimation() { Start(false); }

// Does nothing on an inactive object: no animation, no finish event, and a pending trigger stays
// as it was.
void UIAutoAnimation::Start(bool entrance) {
    if (!gameObject()->activeInHierarchy()) return;
    isEntranceAnimationRunning = entrance;
    // Old routines must be gone before the counters are cleared, as one ending later would take
    // its count off the new animation.
    StopAllCoroutines();
    _pendingTrigger = SOAnimationPresets::AutoTrigger::DoNothing;
    // Both counters restart: an animation cut short must not leave a count that blocks every
    // later finish event.
    CountRunningCoroutinesEntrance = 0;
    CountRunningCoroutinesExit = 0;
    for (int k = 0; k < SOAnimationPresets::KIND_COUNT; ++k) StartCoroutine(Run(static_cast<Kind>(k), entrance));
    // Comes after the pending trigger was cleared above, so only the new preset's follow-up can be
    // waiting.
    AutoTriggerStep(Presets(entrance));
}

void UIAutoAnimation::FinishCheck() {
    if (isEntranceAnimationRunning) {
        if (CountRunningCoroutinesEntrance <= 0) EntranceAnimationFinish.Invoke();
    } else if (CountRunningCoroutinesExit <= 0) {
        ExitAnimationFinish.Invoke();
    }
}

// Animates one kind for all elements. The preset and its curve are used across frames, so they
// must stay alive and in place until the routine ends.
engine::Routine UIAutoAnimation::Run(Kind kind, bool entrance) {
    int& counter = entrance ? CountRunningCoroutinesEntrance : CountRunningCoroutinesExit;
    const SOAnimationPresets& p = Presets(entrance);
    const SOAnimationPresets::KindView v = p.Get(kind);
    const size_t n = componentList.size();
    ++counter;
    if (n == 0 || !v.use) {
        // A kind that is switched off still returns to rest on an entrance, so nothing an earlier
        // exit moved stays away; an exit leaves it untouched.
        if (entrance) {
            for (size_t i = 0; i < n; ++i) Set(kind, i, Resting(kind, i));
            if (kind == Kind::Position) RebuildLayouts();
        }
        --counter;
        FinishCheck();
        co_return;
    }
    // The starting state is set before the delay, so an entrance waits with its elements already
    // away.
    for (size_t i = 0; i < n; ++i) Set(kind, i, entrance ? Away(kind, i, p) : Resting(kind, i));
    if (v.delay > 0) co_await kit::GameHelper::WaitForSeconds(v.delay);

    // Each direction and kind has its own timers, because the routines of all kinds run side by
    // side.
    Buffers& b = _buffers[entrance ? 0 : 1][static_cast<int>(kind)];
    b.delay.assign(n, 0);
    b.elapsed.assign(n, 0);
    // With three elements and a stagger of 0.2, an entrance waits 0, 0.2 and 0.4 seconds and an
    // exit 0.4, 0.2 and 0.
    for (size_t i = 0; i < n; ++i)
        b.delay[i] = static_cast<float>(entrance ? i : n - 1 - i) * v.delayPerElement;
    // Entrances wait for the last element, exits (staggered bottom-up) for the first.
    const size_t watched = entrance ? n - 1 : 0;
    // The watched element has the longest wait, so the others are done when it is. A duration of
    // zero skips the loop, which also avoids dividing by it.
    while (b.elapsed[watched] < v.duration) {
        const float dt = engine::Time::deltaTime();
        for (size_t i = 0; i < n; ++i) {
            const engine::Vec3 from = entrance ? Away(kind, i, p) : Resting(kind, i);
            const engine::Vec3 to = entrance ? Resting(kind, i) : Away(kind, i, p);
            if (b.elapsed[i] >= v.duration) {
                Set(kind, i, to);
            } else if (b.delay[i] > 0) {
                // Time left over when a delay runs out is not carried on; the element starts
                // moving on the next frame.
                b.delay[i] -= dt;
            } else {
                // Clamping cuts off curves that overshoot. A linear curve at 0.25 of 0.5 seconds
                // gives 0.5, halfway between the two states.
                const float f = std::clamp(v.curve->Evaluate(b.elapsed[i] / v.duration), 0.0f, 1.0f);
                Set(kind, i, from + (to - from) * f);
                b.elapsed[i] += dt;
            }
        }
        if (kind == Kind::Position) RebuildLayouts();
        co_await engine::NextFrame{};
    }
    // The watched element leaves the loop before being set to its end state, so all are placed
    // there exactly.
    for (size_t i = 0; i < n; ++i) Set(kind, i, entrance ? Resting(kind, i) : Away(kind, i, p));
    if (kind == Kind::Position) RebuildLayouts();
    --counter;
    FinishCheck();
}

void UIAutoAnimation::AutoTriggerStep(const SOAnimationPresets& p) {
    if (p.autoTrigger == SOAnimationPresets::AutoTrigger::DoNothing) return;
    const float count = static_cast<float>(componentList.size());
    float longest = 0;
    for (int k = 0; k < SOAnimationPresets::KIND_COUNT; ++k) {
        const auto v = p.Get(static_cast<Kind>(k));
        longest = std::max(longest, v.delayPerElement * count + v.duration);
    }
    // Kept as a due time checked in Update rather than a routine: the re-trigger stops every
    // routine of this component, its own caller included.
    _pendingTrigger = p.autoTrigger;
    _triggerAt = engine::Time::time() + static_cast<double>(longest + p.autoTriggerTimer);
}

// Exactly -1 stands for no pending trigger.
float UIAutoAnimation::PendingTriggerIn() const {
    if (_pendingTrigger == SOAnimationPresets::AutoTrigger::DoNothing) return -1;
    return static_cast<float>(_triggerAt - engine::Time::time());
}

void UIAutoAnimation::Update() {
    if (_pendingTrigger == SOAnimationPresets::AutoTrigger::DoNothing || engine::Time::time() < _triggerAt) return;
    const auto which = _pendingTrigger;
    // Cleared before starting, because the new animation may schedule its own trigger and clearing
    // afterwards would erase it.
    _pendingTrigger = SOAnimationPresets::AutoTrigger::DoNothing;
    if (which == SOAnimationPresets::AutoTrigger::TriggerEntranceAnimation)
        EntranceAnimation();
    else
        ExitAnimation();
}

// Keeps a trigger scheduled before the component was disabled from firing once it is enabled
// again.
void UIAutoAnimation::OnDisable() { _pendingTrigger = SOAnimationPresets::AutoTrigger::DoNothing; }

}  // namespace game
