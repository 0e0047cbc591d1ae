#pragma once
// Counts heap allocations made by a program, so a test or a benchmark can show that a steady frame
// allocates nothing. AllocationCounter.cpp replaces the program's global operator new; only the
// programs that count link it (tests/CMakeLists.txt).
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
