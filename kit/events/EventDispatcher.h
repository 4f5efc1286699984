#pragma once
#include <cstring>
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "kit/events/EventID.h"
#include "kit/events/EventParam.h"

namespace kit {

// A (receiver, handler) pair. Two callbacks are equal when both the receiver and the member
// function are the same; that is what removal matches on.
class EventCallback {
public:
    template <typename T>
    EventCallback(T* receiver, void (T::*handler)(const EventParam&)) : receiver_(receiver) {
        static_assert(sizeof(handler) <= sizeof(method_));
        std::memcpy(method_, &handler, sizeof(handler));
        invoke_ = [](void* r, const unsigned char* m, const EventParam& p) {
            void (T::*h)(const EventParam&);
            std::memcpy(&h, m, sizeof(h));
            (static_cast<T*>(r)->*h)(p);
        };
    }
    void operator()(const EventParam& p) const { invoke_(receiver_, method_, p); }
    bool operator==(const EventCallback& o) const {
        return receiver_ == o.receiver_ && invoke_ == o.invoke_ && std::memcmp(method_, o.method_, sizeof(method_)) == 0;
    }

private:
    void* receiver_;
    alignas(void*) unsigned char method_[2 * sizeof(void*)] = {};
    void (*invoke_)(void*, const unsigned char*, const EventParam&);
};

// The process-wide publish-subscribe bus. Delivery is synchronous, in registration order.
class EventDispatcher : public engine::Component {
public:
    static EventDispatcher* Instance();
    static bool HasInstance();

    void RegisterListener(EventID eventID, const EventCallback& callback);
    void PostEvent(EventID eventID, const EventParam& param = {});
    void RemoveListener(EventID eventID, const EventCallback& callback);
    void ClearAllListener();

    // Observers of every post (the sim trace); not listeners of the bus itself.
    using PostObserver = void (*)(EventID, const EventParam&);
    static void SetPostObserver(PostObserver observer) { s_observer = observer; }

    bool HasKey(EventID id) const { return _listeners.count(id) > 0; }
    size_t ListenerCount(EventID id) const;

    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<EventDispatcher> s_instance;
    static inline PostObserver s_observer = nullptr;
    std::map<EventID, std::vector<EventCallback>> _listeners;
    // One snapshot buffer per nesting depth, reused so posting does not allocate.
    std::vector<std::vector<EventCallback>> _snapshots;
    size_t _depth = 0;
};

// The one-line forms every component uses; the first argument is the caller.
class EventDispatcherExtension {
public:
    template <typename T>
    static void RegisterListener(T* listener, EventID id, void (T::*handler)(const EventParam&)) {
        EventDispatcher::Instance()->RegisterListener(id, EventCallback(listener, handler));
    }
    template <typename T>
    static void RemoveListener(T* listener, EventID id, void (T::*handler)(const EventParam&)) {
        EventDispatcher::Instance()->RemoveListener(id, EventCallback(listener, handler));
    }
    static void PostEvent(const void* /*sender*/, EventID id, const EventParam& param) {
        EventDispatcher::Instance()->PostEvent(id, param);
    }
    static void PostEvent(const void* /*sender*/, EventID id) { EventDispatcher::Instance()->PostEvent(id, {}); }
};

}  // namespace kit
