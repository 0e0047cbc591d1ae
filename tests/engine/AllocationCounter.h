#pragma once
// Counts heap allocations made by this test program, so a test can show that a steady frame
// allocates nothing. The program's operator new is replaced in AllocationCounter.cpp.
#include <atomic>
#include <cstddef>

namespace test {

std::size_t AllocationCount();

// The number of allocations made while it was alive.
class AllocationScope {
public:
    AllocationScope() : start_(AllocationCount()) {}
    [[nodiscard]] std::size_t Count() const { return AllocationCount() - start_; }

private:
    std::size_t start_;
};

} // namespace test
