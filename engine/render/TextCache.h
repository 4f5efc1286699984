#pragma once
#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

// Rendered text kept by (text, size, colour), least recently used dropped past a bound. Lookups
// hash the text in place, so a hit allocates nothing.
class TextCache {
  public:
    struct Entry {
        uint64_t key = 0;
        std::string text;
        int size = 0;
        uint32_t rgba = 0;
        void* texture = nullptr;
        int width = 0, height = 0;
    };
    using Release = std::function<void(void*)>;

    explicit TextCache(size_t capacity = 256, Release release = {});
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The entry, now the most recently used, or null.
    const Entry* Find(std::string_view text, int size, uint32_t rgba);
    // Stores a new texture (released through the callback when evicted).
    const Entry* Insert(std::string_view text, int size, uint32_t rgba, void* texture, int width, int height);
    void Clear();

    size_t Size() const { return entries_.size(); }
    size_t Capacity() const { return capacity_; }
    uint64_t hits = 0, misses = 0;

    static uint64_t Key(std::string_view text, int size, uint32_t rgba);

  private:
    size_t capacity_;
    Release release_;
    std::list<Entry> entries_;  // front = most recent
    std::unordered_map<uint64_t, std::list<Entry>::iterator> index_;
};

}  // namespace engine
