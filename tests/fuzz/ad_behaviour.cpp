// The runner's text of how the simulated ad network behaves, as --ads gives it.

#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "platform/ads/ad_behaviour.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static_cast<void>(platform::parseAdBehaviour(fuzzing::textOf(data, size)));
    return 0;
}
