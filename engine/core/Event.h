#pragma once
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/InlineFunction.h"
#include "engine/core/Object.h"
#include "engine/core/Subscription.h"

namespace engine {

// The one multicast callback list of the tree (widget events, gameplay events, the kit's bus, the
// SDK's callbacks). Listeners run in the order they were added. While the event fires, a listener
// may remove itself or any other (a removed one is skipped from then on; the running one is never
// destroyed under itself) and may add listeners, which run from the next Invoke. Firing never
// allocates; adding allocates only while the list grows past its largest size.
template <typename... Args>
class Event {
  public:
    // Callables of up to 48 bytes are kept in place: subscribing again after an unsubscribe
    // (an object switched off and on) reuses the list's storage and does not allocate.
    using Fn = InlineFunction<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event() {
        if (list_) list_->Clear();
    }

    // The listener stays until the returned handle goes.
    [[nodiscard]] Subscription AddListener(Fn fn) {
        if (!list_) list_ = std::make_shared<List>();
        return Subscription(list_, list_->Add(std::move(fn)));
    }
    // The listener stays until `owner` (a component or an object) is destroyed, or the event goes.
    void AddListener(Object* owner, Fn fn) {
        if (owner) owner->Own(AddListener(std::move(fn)));
    }

    void RemoveAllListeners() {
        if (list_) list_->Clear();
    }
    size_t Count() const { return list_ ? list_->alive : 0; }

    void Invoke(Args... args) {
        if (!list_ || list_->alive == 0) return;
        // Held so a listener that destroys the event does not pull the list out from under the loop.
        std::shared_ptr<List> keep = list_;
        List& l = *keep;
        ++l.depth;
        // Additions wait in `pending` while the event fires, so the entries stay in place.
        const size_t n = l.entries.size();
        for (size_t i = 0; i < n; ++i) {
            const Entry& e = l.entries[i];
            if (e.id != 0) e.fn(args...);
        }
        if (--l.depth == 0) l.Settle();
    }

  private:
    struct Entry {
        uint32_t id;  // 0 once removed
        Fn fn;
    };
    struct List final : detail::ListenerList {
        std::vector<Entry> entries;
        std::vector<Entry> pending;  // added during a call
        uint32_t nextId = 0;
        size_t alive = 0;
        int depth = 0;
        bool dirty = false;

        ~List() override { detail::ListenerList::live -= static_cast<int>(alive); }
        uint32_t Add(Fn fn) {
            if (++nextId == 0) nextId = 1;
            (depth > 0 ? pending : entries).push_back(Entry{nextId, std::move(fn)});
            ++alive;
            ++detail::ListenerList::live;
            return nextId;
        }
        Entry* Find(uint32_t id) {
            for (auto* list : {&entries, &pending})
                for (Entry& e : *list)
                    if (e.id == id) return &e;
            return nullptr;
        }
        void Drop(uint32_t id) override {
            if (Entry* e = Find(id)) Kill(*e);
            if (depth == 0) Settle();
        }
        bool Has(uint32_t id) const override { return const_cast<List*>(this)->Find(id) != nullptr; }
        void Clear() {
            for (auto* list : {&entries, &pending})
                for (Entry& e : *list)
                    if (e.id != 0) Kill(e);
            if (depth == 0) Settle();
        }
        void Kill(Entry& e) {
            e.id = 0;
            --alive;
            --detail::ListenerList::live;
            dirty = true;
        }
        // Outside any call: drop removed entries and take in the pending ones (capacity is kept).
        void Settle() {
            if (dirty) {
                dirty = false;
                std::erase_if(entries, [](const Entry& e) { return e.id == 0; });
            }
            if (pending.empty()) return;
            for (Entry& e : pending)
                if (e.id != 0) entries.push_back(std::move(e));
            pending.clear();
        }
    };

    std::shared_ptr<List> list_;
};

}  // namespace engine
