// A race code as a friend's link, a pasted text or --race brings it: read, and when it is
// read, written again and read back to the same code.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "challenge/race_code.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const starhop::RaceCodeRead read = starhop::readRaceCode(fuzzing::textOf(data, size));
    if (read.code) {
        const starhop::RaceCodeRead again =
            starhop::readRaceCode(starhop::writeRaceCode(*read.code));
        if (!again.code || !(*again.code == *read.code))
            std::abort();
    }
    return 0;
}
