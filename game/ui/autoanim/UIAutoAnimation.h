#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/ui/UiEvent.h"
#include "game/ui/autoanim/SOAnimationPresets.h"

namespace engine {
class Graphic;
class RectTransform;
class HorizontalOrVerticalLayoutGroup;
}  // namespace engine

namespace game {

// Animates every label and image under its object in or out, one element after another: alpha,
// slide from an offset, grow from an offset scale, turn from an offset rotation, each kind as its
// preset says. Elements and their resting values are captured once, when the component wakes.
class UIAutoAnimation : public engine::Component {
public:
    enum class DelayPerItemType { TopToBottom = 0, BottomToTop = 1 };
    enum class SearchMode { DepthFirst = 0, BreadthFirst = 1 };

    std::shared_ptr<const SOAnimationPresets> animationEntrancePresets;
    std::shared_ptr<const SOAnimationPresets> animationExitPresets;
    engine::UiEvent<> EntranceAnimationFinish;
    engine::UiEvent<> ExitAnimationFinish;

    std::vector<engine::Graphic*> componentList;
    std::vector<engine::RectTransform*> rectTransformList;
    std::vector<engine::HorizontalOrVerticalLayoutGroup*> layoutGroupList;
    std::vector<float> originalAlpha;
    std::vector<engine::Vec2> originalPosition;
    std::vector<engine::Vec3> originalScale;
    std::vector<engine::Vec3> originalRotation;
    int CountRunningCoroutinesEntrance = 0;
    int CountRunningCoroutinesExit = 0;
    bool isEntranceAnimationRunning = false;

    void Awake() override;
    void OnDisable() override;
    void Update() override;

    void GetComponentsList();
    void EntranceAnimation();
    void ExitAnimation();
    void SetAllColorAlpha_Zero();
    void SetAllPosition_Offset(const SOAnimationPresets& presets);

    // Seconds until the auto-trigger fires, or a negative value when none is pending.
    float PendingTriggerIn() const;

private:
    using Kind = SOAnimationPresets::Kind;
    void Start(bool entrance);
    engine::Routine Run(Kind kind, bool entrance);
    void FinishCheck();
    void AutoTriggerStep(const SOAnimationPresets& p);
    // The value of one kind for element i (alpha in x, position in x/y), and setting it.
    engine::Vec3 Resting(Kind k, size_t i) const;
    engine::Vec3 Away(Kind k, size_t i, const SOAnimationPresets& p) const;
    void Set(Kind k, size_t i, engine::Vec3 v);
    void RebuildLayouts();
    const SOAnimationPresets& Presets(bool entrance) const;
    void Collect(engine::GameObject* go);

    struct Buffers {
        std::vector<float> delay, elapsed;
    };
    Buffers _buffers[2][SOAnimationPresets::KIND_COUNT];
    SOAnimationPresets::AutoTrigger _pendingTrigger = SOAnimationPresets::AutoTrigger::DoNothing;
    double _triggerAt = 0;
};

}  // namespace game
