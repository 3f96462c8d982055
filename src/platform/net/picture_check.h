#pragma once
// Reads the size of a downloaded PNG or JPEG picture from its own bytes, without decoding
// it, and refuses what is no such picture, what is damaged, and what is too large to
// be worth drawing. The desktop backend decodes the pixels later; this check lets the
// headless runs and the tests tell a good picture from a bad one the same way.
//
// A PNG passes when its chunks are whole, their checksums hold and it ends in IEND; a JPEG
// when its segments are whole up to the scan, it has a frame header and it ends in EOI.

#include <string>
#include <string_view>

#include "platform/loaded.h"

namespace platform {

// A picture that passed the check.
struct CheckedPicture {
    std::string format;  // "PNG" or "JPEG"
    int width = 0;
    int height = 0;
};

inline constexpr int kMaxPictureSide = 4096;

Loaded<CheckedPicture> checkPicture(std::string_view bytes);

}  // namespace platform
