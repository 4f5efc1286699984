/*
 * Checks that InlineFunction owns its callable properly for both a small lambda and a large
 * functor. Ownership is watched from outside, through a shared_ptr's use count and a counter of
 * living Tracked objects, across moves, reassignment and destruction.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "engine/core/InlineFunction.h"

using engine::InlineFunction;

namespace {

// Every constructor adds to the shared count and the destructor subtracts, so a leaked or doubly
// destroyed callable shows as a wrong total.
struct Tracked {
    static inline int alive = 0;
    int* hits;
    std::array<char, 200> pad{};  // too big for the inline buffer when `big`
    explicit Tracked(int* h) : hits(h) { ++alive; }
    Tracked(const Tracked& o) : hits(o.hits), pad(o.pad) { ++alive; }
    Tracked(Tracked&& o) noexcept : hits(o.hits), pad(o.pad) { ++alive; }
    ~Tracked() { --alive; }
    void operator()() const { ++*hits; }
};

}  // namespace

TEST(InlineFunction, SmallAndLargeCallablesMoveAndDestroyCleanly) {
    int hits = 0;
    {
        auto shared = std::make_shared<int>(7);
        InlineFunction<int()> small = [shared] { return *shared; };
        InlineFunction<void()> large = Tracked(&hits);
        EXPECT_EQ(Tracked::alive, 1);
        EXPECT_EQ(small(), 7);
        large();

        InlineFunction<int()> movedSmall = std::move(small);
        InlineFunction<void()> movedLarge = std::move(large);
        EXPECT_FALSE(small);
        EXPECT_FALSE(large);
        EXPECT_EQ(movedSmall(), 7);
        movedLarge();
        EXPECT_EQ(hits, 2);
        // One owner is the local and one the moved callable; a third would mean the moved-from
        // function still held its copy.
        EXPECT_EQ(shared.use_count(), 2);

        movedSmall = nullptr;
        EXPECT_EQ(shared.use_count(), 1);
        movedLarge = [&hits] { hits += 10; };
        EXPECT_EQ(Tracked::alive, 0);
        movedLarge();
        EXPECT_EQ(hits, 12);
    }
    EXPECT_EQ(Tracked::alive, 0);
    // A null function pointer must yield an empty function, not one that would call through null.
    void (*none)() = nullptr;
    InlineFunction<void()> empty = none;
    EXPECT_FALSE(empty);
}
