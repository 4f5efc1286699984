#pragma once
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/BonePose.h"
#include "engine/core/Component.h"

namespace engine {

class AnimatorController;
struct AnimatorState;
class Rig;

struct AnimatorStateInfo {
    const AnimatorState* state = nullptr;
    // Playhead over the clip's length: the integer part counts finished loops; a clip that does
    // not loop keeps counting past 1 while it holds its last frame.
    float normalizedTime = 0;
    float length = 0;  // seconds
    bool loop = false;

    bool IsName(std::string_view name) const;
    std::string_view name() const;
};

// Plays a controller's states on a rig: per layer one current state, optionally fading in from
// the previous pose; events fire on the character's components as the playhead passes them.
// A disabled animator holds its pose and state and ignores Play and CrossFade.
class Animator : public Component {
  public:
    static constexpr int MAX_LAYERS = 8;
    // Play's default: keep the time when the state is already current, else start at 0.
    static constexpr float KEEP_TIME = -std::numeric_limits<float>::infinity();

    Animator();
    ~Animator() override;

    // Playback rate of every layer; 0 freezes the pose, its time and its events.
    float speed = 1;

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return controller_.get(); }
    // The rig defaults to the one on this object or, failing that, the first in its children.
    void SetRig(Rig* rig);
    Rig* rig() const;

    // Starts `state` at once at `normalizedTime`; events before that time do not fire.
    void Play(std::string_view state, int layer = 0, float normalizedTime = KEEP_TIME);
    // Fades from the present pose into `state` over normalizedTransitionDuration × the length of
    // the state being left; the new state starts at normalizedTimeOffset, the fade already
    // normalizedTransitionTime of the way through.
    void CrossFade(std::string_view state, float normalizedTransitionDuration, int layer = 0,
                   float normalizedTimeOffset = 0, float normalizedTransitionTime = 0);

    // The state last started on `layer` (also while it is still fading in).
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    bool HasState(std::string_view state) const;

    int layerCount() const { return static_cast<int>(layers_.size()); }
    // Layers above 0 override the bones their clips animate, blended in by weight (layer 0 is always 1).
    void SetLayerWeight(int layer, float weight);
    float GetLayerWeight(int layer) const;

    // One animation step (the animation system calls it each frame with the frame time).
    void Advance(float deltaTime);
    // Writes the present pose to the rig without advancing.
    void Evaluate();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    struct Playback {
        int state = -1;
        float time = 0;            // normalised, unbounded
        bool fireAtStart = false;  // events exactly at the start time fire on the first step
    };
    struct Layer {
        float weight = 1;
        Playback current;
        Playback source;  // the state being left, when it still plays
        bool fading = false;
        bool sourceIsSnapshot = false;
        float fadeElapsed = 0, fadeDuration = 0;  // seconds
        uint32_t generation = 0;  // bumped by every Play/CrossFade, so event loops see a restart
        std::vector<BonePose> pose, sourcePose, snapshot;
    };

    bool Bind();
    int ResolveState(std::string_view state);
    Layer* LayerFor(int layer);
    void StepLayer(size_t index, float dt);
    void FireEvents(size_t layerIndex, float from, float to, bool inclusive);
    void SampleState(const Playback& p, std::vector<BonePose>& inOut) const;
    float StateLength(int state) const;

    std::shared_ptr<const AnimatorController> controller_;
    Ref<Rig> rig_;
    std::vector<Layer> layers_;
    std::vector<std::vector<int>> curveBones_;  // per state: rig bone of each curve (-1 unbound)
    std::vector<uint8_t> animated_;             // bones any state animates: the only ones written
    std::vector<BonePose> rest_, result_;
    std::vector<std::string> warned_;  // names already reported, so a bad call logs once
    int boundBones_ = -1;
    uint32_t boundRigBind_ = 0;
    const Rig* boundRig_ = nullptr;
    bool bindDirty_ = true;
};

}  // namespace engine
