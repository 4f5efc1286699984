/*
 * Plays a controller's states on up to MAX_LAYERS layers and turns them into one pose for the rig.
 * Play and CrossFade only set a layer's playback; Advance, called by the animation system, then
 * binds, moves the layers' clocks, fires the events passed and has Evaluate sample and blend.
 * Times are counted in clip lengths, so 1.5 on a looping clip is halfway through its second pass.
 * Event handlers run in the middle of this and may call back in, which is why a layer carries a
 * generation number that Play and CrossFade raise.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Rig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"

namespace engine {
namespace {

// Loops a single frame can pass before the rest of its events are dropped (a huge step on a tiny clip).
constexpr int MAX_LOOPS_PER_STEP = 64;

}  // namespace

bool AnimatorStateInfo::IsName(std::string_view n) const {
    return state && state->name == n;
}
std::string_view AnimatorStateInfo::name() const {
    return state ? std::string_view(state->name) : std::string_view();
}

// Room for the highest layer count LayerFor allows, so references to layers stay valid when a
// handler adds one in the middle of a step.
Animator::Animator() {
    layers_.reserve(MAX_LAYERS);
}
Animator::~Animator() {
    AnimationSystem::Unregister(this);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    // State numbers mean nothing in another controller, so playback is dropped and only the weight
    // is kept. The pose buffers go too; bindDirty_ makes the next Bind size them again.
    for (Layer& l : layers_) l = Layer{l.weight};
    bindDirty_ = true;
}

void Animator::SetRig(Rig* rig) {
    rig_ = rig;
    bindDirty_ = true;
}

Rig* Animator::rig() const {
    return rig_.Get();
}

void Animator::Awake() {
    if (!rig_) {
        Rig* r = GetComponent<Rig>();
        if (!r) r = GetComponentInChildren<Rig>(true);
        rig_ = r;
    }
}

// A layer 0 that already has a state keeps it and its time, so an animator switched off and on
// again carries on where it stopped.
void Animator::OnEnable() {
    AnimationSystem::Register(this);
    if (controller_ && !controller_->defaultState.empty() &&
        (layers_.empty() || layers_[0].current.state < 0))
        Play(controller_->defaultState, 0, 0);
}

void Animator::OnDisable() {
    AnimationSystem::Unregister(this);
}

// Resolves bone names to indices once and repeats that only after a new controller, a new rig or a
// rig that was bound again, which its bind count shows. Without a controller it returns false;
// without a rig it returns true with empty pose buffers.
bool Animator::Bind() {
    if (!controller_) return false;
    // Without a rig the states still run and their events still fire; there is just no pose to write.
    Rig* rig = rig_.Get();
    if (rig && !rig->IsBound()) rig->Bind();
    const uint32_t bindCount = rig ? rig->BindCount() : 0;
    if (!bindDirty_ && boundRig_ == rig && boundRigBind_ == bindCount) return true;
    boundRig_ = rig;
    boundRigBind_ = bindCount;
    bindDirty_ = false;
    if (!rig && std::find(warned_.begin(), warned_.end(), "(rig)") == warned_.end()) {
        warned_.emplace_back("(rig)");
        Log::Warning("animator '" + gameObject()->name + "' has no rig to pose");
    }
    const size_t bones = rig ? rig->Bones().size() : 0;
    boundBones_ = static_cast<int>(bones);
    // Marks, further down, the bones that some clip of the controller moves. Evaluate blends just
    // those; the others stay at rest.
    animated_.assign(bones, 0);
    rest_.resize(bones);
    for (size_t i = 0; i < bones; ++i) rest_[i] = rig->Bones()[i].rest;
    result_ = rest_;
    for (Layer& l : layers_) {
        l.pose = rest_;
        l.sourcePose = rest_;
        l.snapshot = rest_;
    }
    curveBones_.assign(static_cast<size_t>(controller_->StateCount()), {});
    for (int s = 0; s < controller_->StateCount(); ++s) {
        const AnimatorState& st = controller_->State(s);
        if (!st.clip) continue;
        auto& map = curveBones_[static_cast<size_t>(s)];
        for (const BoneCurve& c : st.clip->curves) {
            const int b = rig ? rig->FindBone(c.bone) : -1;
            if (b >= 0)
                animated_[static_cast<size_t>(b)] = 1;
            else if (rig)
                Log::Warning("animator '" + gameObject()->name + "': clip '" + st.clip->name +
                             "' animates bone '" + c.bone + "', which the rig does not have");
            // Pushed for a missing bone too, as -1, because SampleState pairs entry c with curve
            // c.
            map.push_back(b);
        }
    }
    return true;
}

int Animator::ResolveState(std::string_view state) {
    const int s = controller_ ? controller_->FindState(state) : -1;
    if (s < 0 && std::find(warned_.begin(), warned_.end(), state) == warned_.end()) {
        warned_.emplace_back(state);
        Log::Warning("animator '" + gameObject()->name + "': no state named '" + std::string(state) + "'");
    }
    return s;
}

Animator::Layer* Animator::LayerFor(int layer) {
    if (layer < 0 || layer >= MAX_LAYERS) {
        Log::Warning("animator '" + gameObject()->name + "': layer " + std::to_string(layer) +
                     " is out of range");
        return nullptr;
    }
    // Fills the gap as well: asking for layer 2 when only layer 0 exists creates 1 and 2. New
    // layers copy rest_ so their buffers match the bound bone count.
    while (static_cast<int>(layers_.size()) <= layer) {
        layers_.emplace_back();
        Layer& l = layers_.back();
        l.pose = rest_;
        l.sourcePose = rest_;
        l.snapshot = rest_;
    }
    return &layers_[static_cast<size_t>(layer)];
}

float Animator::StateLength(int state) const {
    if (!controller_ || state < 0) return 0;
    const auto& clip = controller_->State(state).clip;
    return clip ? clip->length : 0;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    if (!enabled()) return;
    const int s = ResolveState(state);
    if (s < 0) return;
    Layer* l = LayerFor(layer);
    if (!l) return;
    // KEEP_TIME leaves a state that is already current untouched, running fade included; for
    // another state it means the start.
    if (normalizedTime == KEEP_TIME) {
        if (l->current.state == s) return;
        normalizedTime = 0;
    }
    if (!std::isfinite(normalizedTime)) normalizedTime = 0;
    // The flag lets an event placed exactly at the start time fire on the first step.
    l->current = {s, normalizedTime, true};
    l->source = {};
    l->fading = false;
    ++l->generation;
}

void Animator::CrossFade(std::string_view state, float normalizedTransitionDuration, int layer,
                         float normalizedTimeOffset, float normalizedTransitionTime) {
    if (!enabled()) return;
    const int s = ResolveState(state);
    if (s < 0) return;
    Layer* l = LayerFor(layer);
    if (!l) return;
    // The fade is measured in lengths of the state being left: 0.25 on a 2-second clip gives 0.5
    // seconds. With no clip to measure, or a zero, negative or NaN result, the code below switches
    // at once.
    const float duration = normalizedTransitionDuration * StateLength(l->current.state);
    if (l->current.state < 0 || !(duration > 0)) {
        Play(state, layer, normalizedTimeOffset);
        return;
    }
    if (l->fading) {
        // Interrupted fade: leave from the pose on screen, not from either state alone.
        l->snapshot = l->pose;
        l->sourceIsSnapshot = true;
        l->source = {};
    } else {
        l->source = l->current;
        l->sourceIsSnapshot = false;
    }
    if (!std::isfinite(normalizedTimeOffset)) normalizedTimeOffset = 0;
    l->current = {s, normalizedTimeOffset, true};
    l->fading = true;
    l->fadeDuration = duration;
    l->fadeElapsed = Mathf::Clamp01(normalizedTransitionTime) * duration;
    ++l->generation;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (layer < 0 || layer >= layerCount() || !controller_) return info;
    const Layer& l = layers_[static_cast<size_t>(layer)];
    if (l.current.state < 0) return info;
    // Points into the controller, so the info must not outlive it.
    info.state = &controller_->State(l.current.state);
    info.normalizedTime = l.current.time;
    if (info.state->clip) {
        info.length = info.state->clip->length;
        info.loop = info.state->clip->loop;
    }
    return info;
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < layerCount() && layers_[static_cast<size_t>(layer)].fading;
}

bool Animator::HasState(std::string_view state) const {
    return controller_ && controller_->FindState(state) >= 0;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer <= 0) return;  // the base layer always counts fully
    if (Layer* l = LayerFor(layer)) l->weight = Mathf::Clamp01(weight);
}

float Animator::GetLayerWeight(int layer) const {
    if (layer == 0) return 1;
    return layer > 0 && layer < layerCount() ? layers_[static_cast<size_t>(layer)].weight : 0;
}

// Steps the layers before posing, so a state that a handler starts already shows in this frame's
// pose.
void Animator::Advance(float deltaTime) {
    if (!enabled() || !Bind()) return;
    if (controller_->StateCount() > 0 && !controller_->defaultState.empty() &&
        (layers_.empty() || layers_[0].current.state < 0))
        Play(controller_->defaultState, 0, 0);
    const float dt = deltaTime * speed;
    for (size_t i = 0; i < layers_.size(); ++i) {
        StepLayer(i, dt);
        if (!enabled()) return;  // an event handler switched us off: keep the pose we have
    }
    Evaluate();
}

void Animator::StepLayer(size_t index, float dt) {
    Layer& l = layers_[index];
    if (l.current.state < 0 || dt == 0) return;
    if (l.fading) {
        // Takes the absolute value so that a fade also finishes when the speed is negative.
        l.fadeElapsed += std::fabs(dt);
        if (l.fadeElapsed >= l.fadeDuration) {
            l.fading = false;
            l.source = {};
        }
    }
    // The state being left keeps moving during the fade but fires no events.
    if (l.fading && !l.sourceIsSnapshot && l.source.state >= 0) {
        const float len = StateLength(l.source.state);
        if (len > 0) l.source.time += dt * controller_->State(l.source.state).speed / len;
    }
    const float len = StateLength(l.current.state);
    if (len <= 0) return;
    const AnimatorState& st = controller_->State(l.current.state);
    const float from = l.current.time;
    // Seconds become clip lengths: a 0.1 s step at speed 1 on a 2-second clip adds 0.05. Going
    // forward, a clip that does not loop runs on past 1 and SampleState holds its last frame;
    // going backward it stops at 0.
    float to = from + dt * st.speed / len;
    if (!st.clip->loop && to < 0) to = 0;
    const bool inclusive = l.current.fireAtStart;
    l.current.time = to;
    if (to > from) {
        // Cleared before the handlers run: one that restarts the layer sets the flag again, and
        // clearing it afterwards would undo that.
        l.current.fireAtStart = false;
        FireEvents(index, from, to, inclusive);
    }
}

// Fires events later than from and no later than to, plus those exactly at from when inclusive.
void Animator::FireEvents(size_t layerIndex, float from, float to, bool inclusive) {
    const uint32_t generation = layers_[layerIndex].generation;
    const int stateIndex = layers_[layerIndex].current.state;
    if (controller_->State(stateIndex).clip->events.empty()) return;
    // Hold the clip: a handler may swap the controller that owns it.
    const std::shared_ptr<const AnimationClip> clip = controller_->State(stateIndex).clip;
    int firstLoop = 0, lastLoop = 0;
    if (clip->loop) {
        firstLoop = static_cast<int>(std::floor(from)) - 1;
        lastLoop = std::min(static_cast<int>(std::floor(to)), firstLoop + MAX_LOOPS_PER_STEP);
    }
    // On a loop boundary the end of the previous pass and the start of the next meet; a state
    // starting there has played only the start.
    const int startLoop = clip->loop ? static_cast<int>(std::floor(from)) : 0;
    // From 1.9 to 2.1 on a looping clip, an event at 1 fires in pass 1 and an event at 0 in pass
    // 2, both at 2.0.
    for (int k = firstLoop; k <= lastLoop; ++k) {
        for (const AnimationEvent& ev : clip->events) {
            const float at = static_cast<float>(k) + ev.time;
            if (at > to) break;
            if (at < from || (at == from && (!inclusive || k != startLoop))) continue;
            const bool handled = gameObject()->SendMessage(ev.function, ev.argument);
            if (!handled && std::find(warned_.begin(), warned_.end(), ev.function) == warned_.end()) {
                warned_.push_back(ev.function);
                Log::Warning("animation event '" + ev.function + "' of clip '" + clip->name +
                             "' has no handler on '" + gameObject()->name + "'");
            }
            // A handler that restarted this layer or switched us off ends this pass.
            if (!enabled() || layerIndex >= layers_.size() || layers_[layerIndex].generation != generation ||
                controller_.get() == nullptr)
                return;
        }
    }
}

void Animator::SampleState(const Playback& p, std::vector<BonePose>& inOut) const {
    const AnimatorState& st = controller_->State(p.state);
    if (!st.clip) return;
    const AnimationClip& clip = *st.clip;
    float t = p.time;
    // A time of 2.25 on a 2-second clip samples 0.5 s when it loops and 2 s when it does not.
    // Negative times wrap on a looping clip: -0.25 becomes 0.75.
    t = clip.loop ? t - std::floor(t) : Mathf::Clamp01(t);
    const float seconds = t * clip.length;
    const auto& bones = curveBones_[static_cast<size_t>(p.state)];
    for (size_t c = 0; c < clip.curves.size(); ++c) {
        const int b = bones[c];
        if (b >= 0) clip.curves[c].Sample(seconds, inOut[static_cast<size_t>(b)]);
    }
}

void Animator::Evaluate() {
    // Binds again because a handler may have swapped the controller or rig since Advance did.
    if (!Bind() || !boundRig_) return;
    const size_t n = rest_.size();
    std::copy(rest_.begin(), rest_.end(), result_.begin());
    for (size_t li = 0; li < layers_.size(); ++li) {
        Layer& l = layers_[li];
        if (l.current.state < 0) continue;
        // A layer at weight 0 adds nothing to the pose, though StepLayer has still moved its clock
        // and fired its events.
        if (li > 0 && l.weight <= 0) continue;
        // Bones the layer's clips leave alone keep what lies below: rest for the base, the result so far
        // above it.
        std::copy(result_.begin(), result_.end(), l.pose.begin());
        SampleState(l.current, l.pose);
        if (l.fading) {
            const std::vector<BonePose>* src = &l.snapshot;
            if (!l.sourceIsSnapshot) {
                // The state being left starts from the same base as the new one, so bones that
                // neither clip moves come out unchanged.
                std::copy(result_.begin(), result_.end(), l.sourcePose.begin());
                if (l.source.state >= 0) SampleState(l.source, l.sourcePose);
                src = &l.sourcePose;
            }
            const float w = l.fadeDuration > 0 ? Mathf::Clamp01(l.fadeElapsed / l.fadeDuration) : 1.0f;
            for (size_t b = 0; b < n; ++b)
                if (animated_[b]) l.pose[b] = BonePose::Blend((*src)[b], l.pose[b], w);
        }
        if (li == 0 || l.weight >= 1) {
            std::copy(l.pose.begin(), l.pose.end(), result_.begin());
        } else {
            for (size_t b = 0; b < n; ++b)
                if (animated_[b]) result_[b] = BonePose::Blend(result_[b], l.pose[b], l.weight);
        }
    }
    if (Rig* rig = rig_.Get()) rig->ApplyPose(result_, animated_);
}

}  // namespace engine
