#include "kit/events/EventDispatcher.h"

#include <fmt/format.h>

namespace kit {

const char* EventName(EventID id) {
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
    if (s_instance.Get() == this) {
        ClearAllListener();
        s_instance.Reset();
    }
}

void EventDispatcher::RegisterListener(EventID eventID, const EventCallback& callback) {
    _listeners[eventID].push_back(callback);
}

void EventDispatcher::PostEvent(EventID eventID, const EventParam& param) {
    if (s_observer) s_observer(eventID, param);
    auto it = _listeners.find(eventID);
    if (it == _listeners.end()) return;
    if (it->second.empty()) {
        _listeners.erase(it);
        return;
    }
    // Deliver the list as it stands now; changes made by handlers count from the next post.
    if (_snapshots.size() <= _depth) _snapshots.resize(_depth + 1);
    std::vector<EventCallback>& snapshot = _snapshots[_depth];
    snapshot.assign(it->second.begin(), it->second.end());
    ++_depth;
    struct DepthGuard {
        size_t& d;
        ~DepthGuard() { --d; }
    } guard{_depth};
    // Nested posts may grow _snapshots; index it afresh after each handler.
    const size_t level = _depth - 1;
    for (size_t i = 0; i < _snapshots[level].size(); ++i) {
        EventCallback cb = _snapshots[level][i];
        cb(param);
    }
}

void EventDispatcher::RemoveListener(EventID eventID, const EventCallback& callback) {
    auto it = _listeners.find(eventID);
    if (it == _listeners.end()) return;
    auto& list = it->second;
    for (size_t i = list.size(); i-- > 0;) {
        if (list[i] == callback) {
            list.erase(list.begin() + static_cast<long>(i));
            return;
        }
    }
}

void EventDispatcher::ClearAllListener() { _listeners.clear(); }

size_t EventDispatcher::ListenerCount(EventID id) const {
    auto it = _listeners.find(id);
    return it == _listeners.end() ? 0 : it->second.size();
}

}  // namespace kit
