/*
 * Keeps text textures in a list ordered by use, with a hash map from key to list node. A caller
 * tries Find first and, on null, renders the text and hands the texture to Insert, which evicts
 * from the tail. A returned pointer holds until its entry is evicted, replaced or cleared.
 */
#include "engine/render/TextCache.h"

namespace engine {

// At least 1: with a bound of 0, Insert's eviction loop would call back() on an empty list.
TextCache::TextCache(size_t capacity, Release release)
    : capacity_(capacity < 1 ? 1 : capacity), release_(std::move(release)) {
    index_.reserve(capacity_ * 2);
}

TextCache::~TextCache() {
    Clear();
}

uint64_t TextCache::Key(std::string_view text, int size, uint32_t rgba) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    h = (h ^ static_cast<uint32_t>(size)) * 1099511628211ull;
    h = (h ^ rgba) * 1099511628211ull;
    return h;
}

const TextCache::Entry* TextCache::Find(std::string_view text, int size, uint32_t rgba) {
    auto it = index_.find(Key(text, size, rgba));
    // The key is just a hash, so the stored values are compared too; a collision counts as a miss.
    if (it == index_.end() || it->second->text != text || it->second->size != size ||
        it->second->rgba != rgba) {
        ++misses;
        return nullptr;
    }
    ++hits;
    // Splicing relinks the node without moving the entry, so the iterator in index_ stays valid.
    entries_.splice(entries_.begin(), entries_, it->second);
    return &entries_.front();
}

const TextCache::Entry* TextCache::Insert(std::string_view text, int size, uint32_t rgba, void* texture,
                                          int width, int height) {
    uint64_t key = Key(text, size, rgba);
    if (auto it = index_.find(key); it != index_.end()) {
        // Same key: a hash collision or a re-insert; the newer texture replaces the older one.
        if (release_ && it->second->texture) release_(it->second->texture);
        entries_.erase(it->second);
        index_.erase(it);
    }
    while (entries_.size() >= capacity_) {
        Entry& last = entries_.back();
        if (release_ && last.texture) release_(last.texture);
        // Needs last.key, so it has to run before pop_back destroys the entry.
        index_.erase(last.key);
        entries_.pop_back();
    }
    entries_.push_front(Entry{key, std::string(text), size, rgba, texture, width, height});
    index_[key] = entries_.begin();
    return &entries_.front();
}

void TextCache::Clear() {
    if (release_)
        for (Entry& e : entries_)
            if (e.texture) release_(e.texture);
    entries_.clear();
    index_.clear();
}

}  // namespace engine
