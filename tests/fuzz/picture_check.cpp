// The check of a downloaded picture on bytes of the fuzzer's.

#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "platform/net/picture_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const platform::Loaded<platform::CheckedPicture> check =
        platform::checkPicture(fuzzing::textOf(data, size));
    if (check &&
        (check->width < 1 || check->height < 1 || check->width > platform::kMaxPictureSide ||
         check->height > platform::kMaxPictureSide))
        __builtin_trap();
    return 0;
}
