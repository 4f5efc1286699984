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
    void AddsAnother(const EventParam&) {
        g_calls.push_back(id + ".adds");
        EventDispatcherExtension::RegisterListener(this, EventID::PlayGame, &Listener::OnB);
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
    EventDispatcherExtension::RegisterListener(a, EventID::PlayerDied, &Listener::OnA);
    EventDispatcherExtension::PostEvent(a, EventID::PlayerDied, std::string("Sword"));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.A(Sword)", "b.A(Sword)", "a.A(Sword)"}));
    g_calls.clear();
    EventDispatcherExtension::RemoveListener(a, EventID::PlayerDied, &Listener::OnA);
    EventDispatcherExtension::PostEvent(a, EventID::PlayerDied, std::string("Gun"));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.A(Gun)", "b.A(Gun)"})) << "the last equal pair goes";
}

TEST_F(Bus, RemovalMatchesReceiverAndHandler) {
    auto* a = Make("a");
    auto* b = Make("b");
    EventDispatcherExtension::RegisterListener(a, EventID::PlayGame, &Listener::OnA);
    EventDispatcherExtension::RegisterListener(a, EventID::PlayGame, &Listener::OnB);
    EventDispatcherExtension::RemoveListener(b, EventID::PlayGame, &Listener::OnA);  // other receiver
    EventDispatcherExtension::RemoveListener(a, EventID::EndGame, &Listener::OnA);   // other event
    EventDispatcherExtension::RemoveListener(a, EventID::PlayGame, &Listener::OnA);
    EventDispatcherExtension::PostEvent(a, EventID::PlayGame);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.B"}));
}

TEST_F(Bus, EmptyListIsDroppedOnPostAndRegistrationWorksAfterwards) {
    auto* a = Make("a");
    auto* bus = EventDispatcher::Instance();
    EventDispatcherExtension::PostEvent(a, EventID::PlayGame);  // nobody registered: nothing
    EventDispatcherExtension::RegisterListener(a, EventID::EndGame, &Listener::OnB);
    EventDispatcherExtension::RemoveListener(a, EventID::EndGame, &Listener::OnB);
    EXPECT_TRUE(bus->HasKey(EventID::EndGame)) << "an emptied list stays until the next post";
    EventDispatcherExtension::PostEvent(a, EventID::EndGame);
    EXPECT_FALSE(bus->HasKey(EventID::EndGame));
    EventDispatcherExtension::RegisterListener(a, EventID::EndGame, &Listener::OnB);
    EventDispatcherExtension::PostEvent(a, EventID::EndGame);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.B"}));
}

TEST_F(Bus, HandlerChangesCountFromTheNextPostAndNestedPostsRunInside) {
    auto* a = Make("a");
    EventDispatcherExtension::RegisterListener(a, EventID::PlayGame, &Listener::AddsAnother);
    EventDispatcherExtension::PostEvent(a, EventID::PlayGame);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.adds"}));
    g_calls.clear();
    EventDispatcherExtension::RemoveListener(a, EventID::PlayGame, &Listener::AddsAnother);

    EventDispatcherExtension::RegisterListener(a, EventID::EndGame, &Listener::PostsNested);
    EventDispatcherExtension::RegisterListener(a, EventID::EnemyDead, &Listener::OnB);
    EventDispatcherExtension::PostEvent(a, EventID::EndGame);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.outer", "a.B", "a.outer-after"}));
}

TEST_F(Bus, RemovalBeforeTheBusExistsCreatesItAndASecondBusRemovesItself) {
    EXPECT_FALSE(EventDispatcher::HasInstance());
    auto* a = Make("a");
    EventDispatcherExtension::RemoveListener(a, EventID::PlayGame, &Listener::OnA);
    ASSERT_TRUE(EventDispatcher::HasInstance());
    EventDispatcher* first = EventDispatcher::Instance();
    EXPECT_EQ(first->gameObject()->name, "Singleton - EventDispatcher");
    engine::Ref<engine::GameObject> second = engine::GameObject::Create("stray");
    second->AddComponent<EventDispatcher>();
    t.Frames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(EventDispatcher::Instance(), first);
}
