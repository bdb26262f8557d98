// Counts heap allocations made through operator new on the calling thread, for benchmarks that report
// allocations per frame. The counting operator new and delete live in this folder's object library, so
// only a benchmark that links it counts; the shipped library keeps the standard ones.
// Depends on: nothing.
#pragma once

#include <cstdint>

namespace benchalloc {

// Allocations (operator new, every form) made on this thread since it started.
uint64_t threadAllocations();

// Allocations made on this thread while it lives: construct before the work, read after.
class AllocationScope {
public:
    AllocationScope() : start_(threadAllocations()) {}
    uint64_t count() const { return threadAllocations() - start_; }

private:
    uint64_t start_;
};

}  // namespace benchalloc
