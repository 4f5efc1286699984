/*
 * Exercises the event bus through listeners that write to one shared log, so a test can compare
 * the exact calls and their order. Some listener methods change the bus or post to it while a post
 * is still running. The log is a global that outlives a test, so the fixture clears it in SetUp,
 * and a test clears it again between steps to see only the later calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/events/EventDispatcher.h"
#include "support/TestRuntime.h"

using kit::EventDispatcher;
using kit::EventDispatcherExtension;
using kit::EventID;
using kit::EventParam;

namespace {

std::vector<std::string> g_calls;

struct Listener : engine::Component {
    std::string id;
    explicit Listener(std::string i) : id(std::move(i)) {}
    void OnA(const EventParam& p) { g_calls.push_back(id + ".A(" + kit::ParamText(p) + ")"); }
    void OnB(const EventParam&) { g_calls.push_back(id + ".B"); }
    // Registers for PlayGame while PlayGame itself is being delivered, so the listener list grows
    // in the middle of a post.
    void AddsAnother(const EventParam&) {
        g_calls.push_back(id + ".adds");
        EventDispatcherExtension::RegisterListener(this, EventID::PlayGame, &Listener::OnB);
    }
    // The subscription that EndsLater ends. It may belong to another listener, whose handle is
    // then moved in here.
    engine::Subscription later;
    void EndsLater(const EventParam&) {
        g_calls.push_back(id + ".ends-later");
        later.Reset();
    }
    // Off at creation, so the listeners from Make add nothing to WinGame unless a test turns this
    // on.
    bool whileEnabled = false;
    void OnEnable() override {
        if (whileEnabled) EventDispatcherExtension::ListenWhileEnabled(this, EventID::WinGame, &Listener::OnB);
    }
    void PostsNested(const EventParam&) {
        g_calls.push_back(id + ".outer");
        EventDispatcherExtension::PostEvent(this, EventID::EnemyDead);
        g_calls.push_back(id + ".outer-after");
    }
};

class Bus : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    testing_support::TestRuntime t;
    Listener* Make(const std::string& id) { return engine::GameObject::Create(id)->AddComponent<Listener>(id); }
};

}  // namespace

TEST_F(Bus, DeliversInRegistrationOrderAndDuplicatesTwice) {
    auto* a = Make("a");
    auto* b = Make("b");
    EventDispatcherExtension::RegisterListener(a, EventID::PlayerDied, &Listener::OnA);
    EventDispatcherExtension::RegisterListener(b, EventID::PlayerDied, &Listener::OnA);
    // The same method of the same component is registered a second time. The bus keeps both
    // entries, and this one comes last in the order.
    engine::Subscription again = EventDispatcherExtension::Subscribe(a, EventID::PlayerDied, &Listener::OnA);
    EventDispatcherExtension::PostEvent(a, EventID::PlayerDied, std::string("Sword"));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.A(Sword)", "b.A(Sword)", "a.A(Sword)"}));
    g_calls.clear();
    // Ends just the entry made by Subscribe; the earlier entry for a, made by RegisterListener,
    // goes on hearing the event.
    again.Reset();
    EventDispatcherExtension::PostEvent(a, EventID::PlayerDied, std::string("Gun"));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.A(Gun)", "b.A(Gun)"})) << "only the handle's listener goes";
}

TEST_F(Bus, AListenerEndsWithItsComponentAndAWhileEnabledOneAtDisable) {
    auto* a = Make("a");
    auto* b = Make("b");
    b->whileEnabled = true;
    // Called by hand because the flag was still off when Make added the component.
    b->OnEnable();
    EventDispatcherExtension::RegisterListener(a, EventID::PlayGame, &Listener::OnB);
    EventDispatcherExtension::RegisterListener(b, EventID::PlayGame, &Listener::OnB);
    engine::Destroy(a->gameObject());
    // The destroyed component's listener is gone once this frame has run, so the post below
    // reaches b alone.
    t.Frames(1);
    EventDispatcherExtension::PostEvent(b, EventID::PlayGame);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b.B"}));
    auto* bus = EventDispatcher::Instance();
    EXPECT_EQ(bus->ListenerCount(EventID::PlayGame), 1u);
    EXPECT_EQ(bus->ListenerCount(EventID::WinGame), 1u);
    b->SetEnabled(false);
    EXPECT_EQ(bus->ListenerCount(EventID::WinGame), 0u);
    EXPECT_EQ(bus->ListenerCount(EventID::PlayGame), 1u) << "a plain listener stays while disabled";
    // Enabling runs OnEnable again, which subscribes anew. Had the old entry survived the disable,
    // the count would now be 2.
    b->SetEnabled(true);
    EXPECT_EQ(bus->ListenerCount(EventID::WinGame), 1u);
}

TEST_F(Bus, AdditionsCountFromTheNextPostRemovalsAtOnceAndNestedPostsRunInside) {
    auto* a = Make("a");
    auto* b = Make("b");
    {
        // The inner scope ends this subscription. The OnB entry that AddsAnother registered
        // remains on PlayGame, and the later steps use other events, so it does not show there.
        engine::Subscription adds = EventDispatcherExtension::Subscribe(a, EventID::PlayGame, &Listener::AddsAnother);
        EventDispatcherExtension::PostEvent(a, EventID::PlayGame);
        EXPECT_EQ(g_calls, (std::vector<std::string>{"a.adds"}));
    }
    g_calls.clear();

    EventDispatcherExtension::RegisterListener(a, EventID::PlayerRevive, &Listener::EndsLater);
    b->later = EventDispatcherExtension::Subscribe(b, EventID::PlayerRevive, &Listener::OnB);
    // With b's handle moved into a, the call to a, which registered first, ends b's subscription
    // before b's turn in the same post.
    a->later = std::move(b->later);
    EventDispatcherExtension::PostEvent(a, EventID::PlayerRevive);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.ends-later"})) << "removed during the post, not called";
    g_calls.clear();

    EventDispatcherExtension::RegisterListener(a, EventID::EndGame, &Listener::PostsNested);
    EventDispatcherExtension::RegisterListener(a, EventID::EnemyDead, &Listener::OnB);
    // The nested post delivers in full before it returns, so a.B lands between the two outer
    // entries.
    EventDispatcherExtension::PostEvent(a, EventID::EndGame);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.outer", "a.B", "a.outer-after"}));
}

TEST_F(Bus, RegisteringBeforeTheBusExistsCreatesItAndASecondBusRemovesItself) {
    // HasInstance asks without creating the bus, so this shows that the registration below is what
    // brings it into being.
    EXPECT_FALSE(EventDispatcher::HasInstance());
    auto* a = Make("a");
    EventDispatcherExtension::RegisterListener(a, EventID::PlayGame, &Listener::OnA);
    ASSERT_TRUE(EventDispatcher::HasInstance());
    EventDispatcher* first = EventDispatcher::Instance();
    EXPECT_EQ(first->gameObject()->name, "Singleton - EventDispatcher");
    // A Ref turns false once its object is destroyed, which is how the test sees that the stray
    // object went away together with its second bus.
    engine::Ref<engine::GameObject> second = engine::GameObject::Create("stray");
    second->AddComponent<EventDispatcher>();
    t.Frames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(EventDispatcher::Instance(), first);
    EXPECT_EQ(first->ListenerCount(EventID::PlayGame), 1u);
}
