#pragma once
#include <cstddef>

namespace testing_support {

// Counts heap allocations made through operator new while at least one counter is alive, so a
// test can show that a steady frame allocates nothing.
class AllocationCounter {
  public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;
    size_t Count() const;

  private:
    size_t start_;
};

}  // namespace testing_support
