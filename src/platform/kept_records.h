#pragma once
// The records a run keeps for tests and QA to read back (sounds played, ad requests,
// analytics events): only the newest are kept, so that a run of thousands of races stays
// within the memory of a few. The oldest go in batches, so keeping costs a constant amount
// per record.

#include <cstddef>
#include <iterator>
#include <vector>

namespace platform {

// How many of the newest records are kept at least, and at most twice as many.
inline constexpr std::size_t kKeptRecords = 256;

template <class T>
void keepNewest(std::vector<T>& records, std::size_t newest = kKeptRecords) {
    // Room for the most that are ever kept, made once: after that a record costs no
    // allocation of the list's own.
    records.reserve(2 * newest + 1);
    if (records.size() <= 2 * newest)
        return;
    records.erase(records.begin(), records.end() - static_cast<std::ptrdiff_t>(newest));
}

}  // namespace platform
