/*
 * Gives each Object a registry slot and a generation, so a remembered pair resolves to null once
 * its object is destroyed, even after the slot is reused.
 */
#include "engine/core/Object.h"

namespace engine {
namespace {

struct SlotEntry {
    Object* ptr = nullptr;
    uint32_t generation = 1;
};

struct Registry {
    std::vector<SlotEntry> slots;
    std::vector<uint32_t> freeList;
    uint64_t nextInstanceId = 1;
};

Registry& Reg() {
    static Registry r;
    return r;
}

}  // namespace

Object::Object() {
    Registry& r = Reg();
    if (!r.freeList.empty()) {
        slot_ = r.freeList.back();
        r.freeList.pop_back();
    } else {
        slot_ = static_cast<uint32_t>(r.slots.size());
        r.slots.push_back({});
    }
    SlotEntry& e = r.slots[slot_];
    e.ptr = this;
    generation_ = e.generation;
    instanceId_ = r.nextInstanceId++;
}

Object::~Object() {
    Registry& r = Reg();
    SlotEntry& e = r.slots[slot_];
    e.ptr = nullptr;
    // An object at generation 1 leaves 2 for the slot's next owner, so old pairs stop matching.
    // Zero is skipped because Ref reads it as never set.
    if (++e.generation == 0) e.generation = 1;
    r.freeList.push_back(slot_);
}

Object* Object::Resolve(uint32_t slot, uint32_t generation) {
    Registry& r = Reg();
    if (slot >= r.slots.size()) return nullptr;
    const SlotEntry& e = r.slots[slot];
    return e.generation == generation ? e.ptr : nullptr;
}

}  // namespace engine
