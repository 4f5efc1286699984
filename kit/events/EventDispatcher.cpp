/*
 * Runs one dispatcher object that keeps a separate listener list for each event id and survives
 * scene loads. Instance creates it on demand, while Awake also accepts one that was added some
 * other way and destroys the object of a second. PostEvent hands its parameter first to the
 * observer, then to the list of that id.
 */
#include "kit/events/EventDispatcher.h"

#include <fmt/format.h>

namespace kit {

const char* EventName(EventID id) {
    // With no default case, a compiler that checks enum switches can point out an id left out
    // here; a value outside the enum ends at "Unknown".
    switch (id) {
        case EventID::None: return "None";
        case EventID::PlayGame: return "PlayGame";
        case EventID::EndGame: return "EndGame";
        case EventID::PlayerDied: return "PlayerDied";
        case EventID::PopupClose: return "PopupClose";
        case EventID::EnemyDead: return "EnemyDead";
        case EventID::WinGame: return "WinGame";
        case EventID::ChangeCharacter: return "ChangeCharacter";
        case EventID::LevelLoadDone: return "LevelLoadDone";
        case EventID::PlayerRevive: return "PlayerRevive";
        case EventID::UseBoosterSpeed: return "UseBoosterSpeed";
    }
    return "Unknown";
}

std::string ParamText(const EventParam& p) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            // The branch is chosen at compile time for each type the variant can hold. Bool needs
            // its own, because fmt would print "true" instead of "True".
            if constexpr (std::is_same_v<T, std::monostate>)
                return "";
            else if constexpr (std::is_same_v<T, bool>)
                return v ? "True" : "False";
            else if constexpr (std::is_same_v<T, std::string>)
                return v;
            else
                return fmt::format("{}", v);
        },
        p);
}

EventDispatcher* EventDispatcher::Instance() {
    if (EventDispatcher* d = s_instance.Get()) return d;
    engine::GameObject* go = engine::GameObject::Create("");
    EventDispatcher* d = go->AddComponent<EventDispatcher>();
    s_instance = d;
    go->name = "Singleton - EventDispatcher";
    engine::DontDestroyOnLoad(go);
    return d;
}

// Asks without creating the dispatcher, which Instance would do.
bool EventDispatcher::HasInstance() { return static_cast<bool>(s_instance); }

void EventDispatcher::Awake() {
    EventDispatcher* existing = s_instance.Get();
    if (existing && existing != this)
        engine::Destroy(gameObject());
    else
        s_instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

void EventDispatcher::OnDestroy() {
    // A duplicate removed by Awake is not s_instance, so its end leaves the live dispatcher and
    // its listeners alone.
    if (s_instance.Get() == this) {
        ClearAllListener();
        s_instance.Reset();
    }
}

EventDispatcher::Listeners& EventDispatcher::On(EventID eventID) {
    const auto i = static_cast<size_t>(eventID);
    // A reference must be returned, so an id out of range falls back to slot 0; PostEvent and
    // ListenerCount do not use that fallback.
    return listeners_[i < EVENT_COUNT ? i : 0];
}

void EventDispatcher::PostEvent(EventID eventID, const EventParam& param) {
    // The observer hears every post, even one with no listeners or with an id out of range.
    if (s_observer) s_observer(eventID, param);
    const auto i = static_cast<size_t>(eventID);
    if (i < EVENT_COUNT) listeners_[i].Invoke(param);
}

void EventDispatcher::ClearAllListener() {
    for (Listeners& l : listeners_) l.RemoveAllListeners();
}

size_t EventDispatcher::ListenerCount(EventID id) const {
    const auto i = static_cast<size_t>(id);
    return i < EVENT_COUNT ? listeners_[i].Count() : 0;
}

}  // namespace kit
