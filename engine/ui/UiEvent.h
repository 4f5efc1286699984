#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A multicast callback list for widget events (click, value changed). Listeners may add or remove
// listeners while it is being invoked: removals take effect at once, additions from the next Invoke.
template <typename... Args>
class UiEvent {
  public:
    using Fn = std::function<void(Args...)>;

    int AddListener(Fn fn) {
        listeners_.push_back({++lastId_, std::move(fn)});
        return lastId_;
    }
    void RemoveListener(int id) {
        for (auto& l : listeners_)
            if (l.id == id) l.id = 0;
        if (depth_ == 0) Compact();
    }
    void RemoveAllListeners() {
        for (auto& l : listeners_) l.id = 0;
        if (depth_ == 0) Compact();
    }
    int Count() const {
        int n = 0;
        for (auto& l : listeners_) n += l.id != 0;
        return n;
    }
    void Invoke(Args... args) {
        ++depth_;
        const size_t n = listeners_.size();
        for (size_t i = 0; i < n; ++i)
            if (listeners_[i].id != 0) listeners_[i].fn(args...);
        if (--depth_ == 0) Compact();
    }

  private:
    struct Listener {
        int id;
        Fn fn;
    };
    void Compact() {
        std::erase_if(listeners_, [](const Listener& l) { return l.id == 0; });
    }
    std::vector<Listener> listeners_;
    int lastId_ = 0;
    int depth_ = 0;
};

}  // namespace engine
