#pragma once
#include <cstddef>
#include <deque>
#include <functional>
#include <utility>

namespace sdk {

// A multicast callback list, bound by the app to its screen handlers. Listeners run in the order
// they were added; a listener added while the event fires runs from the next Invoke on. A listener
// may remove itself or any other while the event fires: a removed listener is skipped from then on
// and forgotten once the outermost Invoke returns, so the running one is never destroyed under
// itself and none after it is skipped.
template <typename... Args>
class Event {
  public:
    using Listener = std::function<void(Args...)>;
    // Returns an id for RemoveListener.
    int AddListener(Listener fn) {
        listeners_.push_back({++nextId_, true, std::move(fn)});
        return nextId_;
    }
    void RemoveListener(int id) {
        for (Entry& e : listeners_)
            if (e.id == id && e.alive) {
                e.alive = false;
                break;
            }
        Compact();
    }
    void RemoveAllListeners() {
        for (Entry& e : listeners_) e.alive = false;
        Compact();
    }
    size_t Count() const {
        size_t n = 0;
        for (const Entry& e : listeners_) n += e.alive ? 1 : 0;
        return n;
    }
    void Invoke(Args... args) const {
        // A deque keeps its elements in place as listeners are added behind them.
        const size_t n = listeners_.size();
        ++depth_;
        for (size_t i = 0; i < n && i < listeners_.size(); ++i)
            if (listeners_[i].alive) listeners_[i].fn(args...);
        --depth_;
        Compact();
    }

  private:
    struct Entry {
        int id;
        bool alive;
        Listener fn;
    };
    void Compact() const {
        if (depth_ > 0) return;
        for (auto it = listeners_.begin(); it != listeners_.end();)
            it = it->alive ? it + 1 : listeners_.erase(it);
    }

    mutable std::deque<Entry> listeners_;
    mutable int depth_ = 0;
    int nextId_ = 0;
};

}  // namespace sdk
