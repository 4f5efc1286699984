/*
 * Exercises the component callback order and the lifetime of objects, scenes and templates. Probe
 * components append their tag and callback name to the shared g_log, and a test steps the runtime
 * through the fixture's t and compares the log with the expected sequence. Reading the log before
 * a frame is stepped separates what happens inside a call, such as SetActive, from what waits for
 * the frame. Where an object may be freed, the tests keep a Ref and test it as a bool, since the
 * raw pointer must not be followed afterwards.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "support/TestRuntime.h"

using namespace engine;

namespace {

// Shared by all Probes, so entries from several objects land in one list in true call order.
std::vector<std::string> g_log;

struct Probe : Component {
    std::string tag;
    explicit Probe(std::string t = "p") : tag(std::move(t)) {}
    void Awake() override { g_log.push_back(tag + ".Awake"); }
    void OnEnable() override { g_log.push_back(tag + ".OnEnable"); }
    void Start() override { g_log.push_back(tag + ".Start"); }
    void FixedUpdate() override { g_log.push_back(tag + ".FixedUpdate"); }
    void Update() override { g_log.push_back(tag + ".Update"); }
    void LateUpdate() override { g_log.push_back(tag + ".LateUpdate"); }
    void OnDisable() override { g_log.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(tag + ".OnDestroy"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    // Also drops anything logged while the previous fixture was being torn down, because g_log
    // outlives each fixture.
    void SetUp() override { g_log.clear(); }
    testing_support::TestRuntime t;
};

}  // namespace

TEST_F(LifecycleTest, BatchRunsEveryAwakeAndEnableBeforeAnyStartThenFrameOrder) {
    t.runtime.BeginBatch();
    GameObject::Create("a")->AddComponent<Probe>("a");
    GameObject::Create("b")->AddComponent<Probe>("b");
    // Inside a batch AddComponent returns before Awake, which gives the caller time to fill in
    // fields on the new component.
    EXPECT_TRUE(g_log.empty()) << "authored fields are set before Awake";
    t.runtime.EndBatch();
    // The 0.02 s frame covers one fixed step, so FixedUpdate appears once per probe in the list
    // below.
    t.Frames(1, 0.02);
    // Awake and OnEnable come as a pair per object, but from Start on each phase runs over both
    // probes before the next phase begins.
    std::vector<std::string> want = {"a.Awake",       "a.OnEnable",   "b.Awake",      "b.OnEnable",
                                     "a.Start",       "b.Start",      "a.FixedUpdate", "b.FixedUpdate",
                                     "a.Update",      "b.Update",     "a.LateUpdate", "b.LateUpdate"};
    EXPECT_EQ(g_log, want);
}

TEST_F(LifecycleTest, SetActiveIsSynchronousForChildrenAndInactiveObjectsDeferAwake) {
    auto* parent = GameObject::Create("parent");
    auto* child = GameObject::Create("child", parent->transform());
    parent->SetActive(false);
    // The child's own flag is still on; the inactive parent alone holds back its Awake.
    child->AddComponent<Probe>("c");
    EXPECT_TRUE(g_log.empty());
    parent->SetActive(true);
    // No frame has been stepped here, so both callbacks ran inside SetActive itself.
    EXPECT_EQ(g_log, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    g_log.clear();
    parent->SetActive(false);
    EXPECT_EQ(g_log, (std::vector<std::string>{"c.OnDisable"}));
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
}

TEST_F(LifecycleTest, DestroyIsDeferredAndWeakReferencesReadMissingAfterIt) {
    auto* parent = GameObject::Create("parent");
    auto* child = GameObject::Create("child", parent->transform());
    auto* probe = child->AddComponent<Probe>("c");
    Ref<GameObject> refParent = parent;
    Ref<Probe> refProbe = probe;
    // One full frame gets the probe past Start, so the log cleared next will hold only the frame
    // in which it dies.
    t.Frames(1);
    g_log.clear();

    struct Killer : Component {
        GameObject* victim = nullptr;
        void Update() override {
            // Destroy only queues the object, so the victim still gets its LateUpdate. Clearing
            // the pointer keeps a later Update from using it after it is freed.
            if (victim) Destroy(victim);
            victim = nullptr;
        }
    };
    auto* killer = GameObject::Create("killer")->AddComponent<Killer>();
    killer->victim = parent;
    t.Frames(1);  // Start of the killer happens in this frame, its Update destroys.
    EXPECT_FALSE(refParent) << "freed at the end of the frame";
    EXPECT_FALSE(refProbe);
    // The victim still took part in the whole frame, then left with OnDisable and OnDestroy.
    std::vector<std::string> tail(g_log.end() - 2, g_log.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"c.OnDisable", "c.OnDestroy"}));
    EXPECT_NE(std::find(g_log.begin(), g_log.end(), "c.LateUpdate"), g_log.end());
}

TEST_F(LifecycleTest, SlotReuseNeverRevivesAnOldReference) {
    auto* a = GameObject::Create("a");
    Ref<GameObject> ref = a;
    Destroy(a);
    t.Frames(1);
    auto* b = GameObject::Create("b");  // likely takes the freed slot
    // If b did take the slot, a reference that compared the slot alone would now read as alive and
    // point at b.
    EXPECT_FALSE(ref);
    EXPECT_TRUE(Ref<GameObject>(b));
}

TEST_F(LifecycleTest, DontDestroyOnLoadSurvivesASceneChange) {
    SceneManager::Register("one", {nullptr, [] {
                                       // Two roots are made but keep moves to the separate kept
                                       // scene, so the active scene is left with temp alone.
                                       auto* keep = GameObject::Create("keep");
                                       DontDestroyOnLoad(keep);
                                       GameObject::Create("temp");
                                   }});
    SceneManager::Register("two", {nullptr, [] { GameObject::Create("fresh"); }});
    SceneManager::LoadScene("one");
    std::vector<GameObject*> roots;
    SceneManager::GetActiveScene()->GetRootGameObjects(roots);
    // An assert, not an expect, because roots[0] is read next.
    ASSERT_EQ(roots.size(), 1u);
    Ref<GameObject> temp = roots[0];
    SceneManager::DontDestroyScene()->GetRootGameObjects(roots);
    Ref<GameObject> keep = roots.back();
    SceneManager::LoadScene("two");
    EXPECT_FALSE(temp);
    EXPECT_TRUE(keep);
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "two");
}

TEST_F(LifecycleTest, BackgroundLoadHoldsActivationUntilAllowed) {
    // Atomic because the preparing step may run on another thread while this one steps frames. It
    // is captured by reference, so it must outlive the load.
    std::atomic<bool> prepared{false};
    SceneManager::Register("game", {[&] { prepared = true; }, [] { GameObject::Create("inGame"); }});
    AsyncOperation* op = SceneManager::LoadSceneAsync("game");
    op->allowSceneActivation = false;
    // The poll count is bounded, so a load that never gets ready fails the checks below instead of
    // hanging the test.
    for (int i = 0; i < 2000 && op->progress < 0.9f; ++i) {
        t.Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(prepared);
    // Progress stops at 0.9 while activation is held back; the rest is the activation itself.
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    t.Frames(3);
    EXPECT_FALSE(op->isDone);
    op->allowSceneActivation = true;
    t.Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "game");
}

TEST_F(LifecycleTest, InstantiatePlacesTheTemplateBeforeItsAwake) {
    struct Where : Component {
        // Records where the object stood when Awake ran. Had Awake run inside AddComponent, before
        // placement, this would not be {3, 4, 0}.
        Vec3 atAwake;
        void Awake() override { atAwake = transform()->position(); }
    };
    Resources::Register("Thing", [](Transform* parent) {
        auto* go = GameObject::Create("Thing", parent);
        go->AddComponent<Where>();
        return go;
    });
    GameObject* go = Resources::Instantiate("Thing", Vec3{3, 4, 0}, Quat::Identity());
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->GetComponent<Where>()->atAwake, (Vec3{3, 4, 0}));
    EXPECT_EQ(Resources::Instantiate("Missing"), nullptr);
}

TEST(TimeScale, ChangeTakesEffectFromTheNextFrame) {
    testing_support::TestRuntime t;
    t.Frames(1, 0.1);
    Time::SetTimeScale(0.5f);
    // The delta is fixed when a frame begins, so the running frame keeps 0.1 and the next one gets
    // 0.1 * 0.5 = 0.05.
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.1f);
    t.Frames(1, 0.1);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
    t.Frames(1, 2.0);  // a long hitch is capped
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), Time::maximumDeltaTime);
}
