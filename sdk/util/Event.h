#pragma once
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace sdk {

// A multicast callback list, bound by the app to its screen handlers. Listeners run in the order
// they were added; a listener added while the event fires runs from the next Invoke on.
template <typename... Args>
class Event {
  public:
    using Listener = std::function<void(Args...)>;
    // Returns an id for RemoveListener.
    int AddListener(Listener fn) {
        listeners_.emplace_back(++nextId_, std::move(fn));
        return nextId_;
    }
    void RemoveListener(int id) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
            if (it->first == id) {
                listeners_.erase(it);
                return;
            }
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t Count() const { return listeners_.size(); }
    void Invoke(Args... args) const {
        const size_t n = listeners_.size();
        for (size_t i = 0; i < n && i < listeners_.size(); ++i) listeners_[i].second(args...);
    }

  private:
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 0;
};

}  // namespace sdk
