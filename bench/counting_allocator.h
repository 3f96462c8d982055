#pragma once
// Every heap allocation of the benchmark program is counted (bench/counting_allocator.cpp
// replaces the C library's allocation functions, which operator new comes down to), so that
// a benchmark can say what a frame allocates.

#include <cstdint>

namespace bench {

// Allocations since the program started. The first call checks that every form of
// allocation is counted, and ends the program saying which is not.
std::uint64_t allocationCount();

}  // namespace bench
