#pragma once
#include <array>
#include <cstddef>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "kit/events/EventID.h"
#include "kit/events/EventParam.h"

namespace kit {

// The process-wide publish-subscribe bus: one event per id. Delivery is synchronous, in
// registration order, with the rules of engine::Event (a listener may remove itself or another
// during a post; one added during a post hears from the next).
class EventDispatcher : public engine::Component {
public:
    using Listeners = engine::Event<const EventParam&>;

    static EventDispatcher* Instance();
    static bool HasInstance();

    // The listeners of one id (an id out of range gets those of EventID::None).
    Listeners& On(EventID eventID);
    void PostEvent(EventID eventID, const EventParam& param = {});
    void ClearAllListener();

    // Observers of every post (the sim trace); not listeners of the bus itself.
    using PostObserver = void (*)(EventID, const EventParam&);
    static void SetPostObserver(PostObserver observer) { s_observer = observer; }

    size_t ListenerCount(EventID id) const;

    void Awake() override;
    void OnDestroy() override;

    static constexpr size_t EVENT_COUNT = static_cast<size_t>(EventID::UseBoosterSpeed) + 1;

private:
    static inline engine::Ref<EventDispatcher> s_instance;
    static inline PostObserver s_observer = nullptr;
    std::array<Listeners, EVENT_COUNT> listeners_;
};

// The one-line forms every component uses; the first argument is the caller.
class EventDispatcherExtension {
public:
    // The listener hears until `listener` (a component) is destroyed.
    template <typename T>
    static void RegisterListener(T* listener, EventID id, void (T::*handler)(const EventParam&)) {
        EventDispatcher::Instance()->On(id).AddListener(listener, Bind(listener, handler));
    }
    // The listener hears until the next OnDisable of `listener`; call it from OnEnable.
    template <typename T>
    static void ListenWhileEnabled(T* listener, EventID id, void (T::*handler)(const EventParam&)) {
        listener->OwnWhileEnabled(EventDispatcher::Instance()->On(id).AddListener(Bind(listener, handler)));
    }
    // The listener hears until the returned handle goes (for listening only part of a lifetime).
    template <typename T>
    [[nodiscard]] static engine::Subscription Subscribe(T* listener, EventID id, void (T::*handler)(const EventParam&)) {
        return EventDispatcher::Instance()->On(id).AddListener(Bind(listener, handler));
    }
    static void PostEvent(const void* /*sender*/, EventID id, const EventParam& param) {
        EventDispatcher::Instance()->PostEvent(id, param);
    }
    static void PostEvent(const void* /*sender*/, EventID id) { EventDispatcher::Instance()->PostEvent(id, {}); }

private:
    template <typename T>
    static EventDispatcher::Listeners::Fn Bind(T* listener, void (T::*handler)(const EventParam&)) {
        return [listener, handler](const EventParam& p) { (listener->*handler)(p); };
    }
};

}  // namespace kit
