#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>

namespace engine {

namespace detail {

// What a subscription reaches back to: an event's listener list, which lives as long as the event
// (and a little longer while the event is firing).
class ListenerList {
  public:
    virtual ~ListenerList() = default;
    virtual void Drop(uint32_t id) = 0;
    virtual bool Has(uint32_t id) const = 0;

    // Listeners connected to any event in the process, for leak checks.
    static inline std::atomic<int> live{0};
};

}  // namespace detail

// One listener's place on an event. Move-only; the listener goes when the handle goes (or is
// Reset), whichever of the handle and the event ends first. A handle held by a component ends
// with it; Event::AddListener(owner, fn) hands the handle to an owner object instead.
class Subscription {
  public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::ListenerList> list, uint32_t id) : list_(std::move(list)), id_(id) {}
    Subscription(Subscription&& o) noexcept : list_(std::move(o.list_)), id_(std::exchange(o.id_, 0)) {}
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Reset();
            list_ = std::move(o.list_);
            id_ = std::exchange(o.id_, 0);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() {
        if (id_ == 0) return;
        if (auto l = list_.lock()) l->Drop(id_);
        list_.reset();
        id_ = 0;
    }
    bool Connected() const {
        if (id_ == 0) return false;
        auto l = list_.lock();
        return l && l->Has(id_);
    }

    static int LiveListeners() { return detail::ListenerList::live.load(std::memory_order_relaxed); }

  private:
    std::weak_ptr<detail::ListenerList> list_;
    uint32_t id_ = 0;
};

}  // namespace engine
