/*
 * Measures the cost of animating characters and of one AimIK solve, using Google Benchmark. The
 * first benchmark builds skeletons and clips in code, warms the system up once, then times whole
 * animation frames and reports heap allocations per frame beside the speed. The second keeps
 * moving a target and solves for it each time. Setup stays outside the timed loops.
 */
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/anim/AimIK.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Rig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

#include "bench/support/AllocCounter.h"

using namespace engine;

namespace {

constexpr int BONES = 20;

// Accepts each message, so the clips' OnStep event has a receiver on the character.
struct Sink : Component {
    bool OnMessage(std::string_view, std::string_view) override { return true; }
};

std::shared_ptr<const AnimationClip> MakeClip(const char* name, float turn) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->length = 1;
    clip->loop = true;
    for (int b = 0; b < BONES; ++b) {
        BoneCurve c;
        // Curves carry bone names, so these must match the names given to the bones in the
        // benchmark below.
        c.bone = "B" + std::to_string(b);
        c.rotation.euler = true;
        c.rotation.interpolation = b % 2 ? Interpolation::Smooth : Interpolation::Linear;
        // Five keys from 0 to 1 s alternate between 0 and `turn`, ending on 0 where they began, so
        // the rotation loops without a jump.
        for (int k = 0; k <= 4; ++k)
            c.rotation.keys.push_back({k * 0.25f, {}, {0, 0, turn * static_cast<float>(k % 2)}});
        c.position.keys.push_back({0, {0, 0.1f, 0}});
        c.position.keys.push_back({1, {0, 0.2f, 0}});
        clip->curves.push_back(std::move(c));
    }
    clip->events.push_back({0.5f, "OnStep", ""});
    return clip;
}

void BM_AnimateCharacters(benchmark::State& state) {
    const int characters = static_cast<int>(state.range(0));
    Runtime runtime;
    AnimationSystem system;
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Rig|Idle", MakeClip("Idle", 20));
    controller->AddState("Rig|Walk", MakeClip("Walk", 45));
    std::vector<Animator*> animators;
    for (int i = 0; i < characters; ++i) {
        GameObject* go = GameObject::Create("C");
        Transform* parent = go->transform();
        // Each bone becomes the parent of the next, giving one chain 20 deep instead of 20
        // siblings.
        for (int b = 0; b < BONES; ++b)
            parent = Rig::CreateBone("B" + std::to_string(b), parent, {0, 0.1f, 0});
        go->AddComponent<Rig>()->Bind(go->transform()->GetChild(0));
        go->AddComponent<Sink>();
        auto* a = go->AddComponent<Animator>();
        a->SetController(controller);
        // Start times are spread over the clip: with 20 characters they lie 0.05 apart, so events
        // and keys do not all fall on one frame.
        a->Play("Rig|Idle", 0, static_cast<float>(i) / static_cast<float>(characters));
        animators.push_back(a);
    }
    // Must run before the allocation count is taken, or the first-time setup would be charged to
    // the frames.
    system.OnAnimate(0.016f);  // binds and sizes the buffers
    long frames = 0;
    const long before = bench::Allocations();
    for (auto _ : state) {
        // Every 30 frames, 0.48 s at this step, all characters swap clips; that outlasts the 0.2 s
        // fade. Neighbours fade to opposite clips because the parity includes the index.
        if (frames % 30 == 0)
            for (size_t i = 0; i < animators.size(); ++i)
                animators[i]->CrossFade((frames / 30 + static_cast<long>(i)) % 2 ? "Rig|Walk" : "Rig|Idle",
                                        0.2f);
        system.OnAnimate(0.016f);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(bench::Allocations() - before) / static_cast<double>(frames));
    state.SetItemsProcessed(state.iterations() * characters);
}
BENCHMARK(BM_AnimateCharacters)->Arg(1)->Arg(20)->Arg(100);

void BM_AimIK(benchmark::State& state) {
    Runtime runtime;
    GameObject* go = GameObject::Create("Enemy");
    Transform* s = Rig::CreateBone("S", go->transform(), {});
    Transform* e = Rig::CreateBone("E", s, {0, 1, 0});
    Transform* h = Rig::CreateBone("H", e, {1, 0, 0});
    Transform* target = GameObject::Create("T")->transform();
    auto* ik = go->AddComponent<AimIK>();
    ik->SetBones(s, e, h);
    ik->SetTarget(target);
    ik->weight = 0.75f;
    float x = 0;
    for (auto _ : state) {
        // The target circles (1, 0) at radius 1, starting at (1, 1). Moving it each time keeps the
        // solver from repeating one identical input.
        target->SetPosition({1 + std::sin(x), std::cos(x), 0});
        x += 0.01f;
        ik->UpdateSolver();
    }
}
BENCHMARK(BM_AimIK);

}  // namespace

BENCHMARK_MAIN();
