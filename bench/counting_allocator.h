#pragma once
// Every heap allocation of the benchmark program is counted (bench/counting_allocator.cpp
// replaces the global operator new), so that a benchmark can say what a frame allocates.

#include <cstdint>

namespace bench {

// Allocations since the program started.
std::uint64_t allocationCount();

}  // namespace bench
