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

namespace platform {

struct PictureCheck {
    std::string error;   // empty: a picture
    std::string format;  // "PNG" or "JPEG"
    int width = 0;
    int height = 0;

    bool ok() const { return error.empty(); }
};

inline constexpr int kMaxPictureSide = 4096;

PictureCheck checkPicture(std::string_view bytes);

}  // namespace platform
