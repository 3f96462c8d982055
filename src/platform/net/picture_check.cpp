/*
 * Tells PNG from JPEG by the opening bytes, then steps through the chunks or segments by their
 * stated lengths, never moving past the end of the bytes. Each walk picks up the width and height
 * on its way and, if nothing was broken, passes them to sized, which holds both formats to the
 * same limits. The first broken rule ends the check with its reason.
 */
#include "platform/net/picture_check.h"

#include <cstdint>

#include "platform/crc32.h"

namespace platform {
namespace {

std::uint32_t bigEndian32(std::string_view bytes, std::size_t at) {
    auto byte = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i]));
    };
    return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

std::uint32_t bigEndian16(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 8 |
           static_cast<unsigned char>(bytes[at + 1]);
}

Loaded<CheckedPicture> sized(std::string format, std::uint32_t width, std::uint32_t height) {
    if (width == 0 || height == 0)
        return Refused{"a damaged " + format + " picture: it has no pixels"};
    if (width > kMaxPictureSide || height > kMaxPictureSide)
        return Refused{"the picture is " + std::to_string(width) + "x" + std::to_string(height) +
                       " pixels; at most " + std::to_string(kMaxPictureSide) + "x" +
                       std::to_string(kMaxPictureSide) + " are taken"};
    // Neither side exceeds kMaxPictureSide here, so the casts to int lose nothing.
    return CheckedPicture{.format = std::move(format),
                          .width = static_cast<int>(width),
                          .height = static_cast<int>(height)};
}

Loaded<CheckedPicture> checkPng(std::string_view bytes) {
    const std::string damaged = "a damaged PNG picture: ";
    std::size_t at = 8;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool first = true;
    for (;;) {
        // A chunk takes 12 bytes besides its data: length, type and checksum, 4 each. The
        // subtraction cannot wrap, since the matched signature fills the first 8 bytes and each
        // step stays inside the text.
        if (bytes.size() - at < 12)
            return Refused{damaged + "it ends inside a chunk"};
        const std::uint32_t length = bigEndian32(bytes, at);
        if (length > bytes.size() - at - 12)
            return Refused{damaged + "it ends inside a chunk"};
        const std::string_view type = bytes.substr(at + 4, 4);
        const std::string_view data = bytes.substr(at + 8, length);
        // The checksum covers the type and the data but not the length, hence 4 + length bytes
        // from at + 4.
        if (crc32(bytes.substr(at + 4, 4 + length)) != bigEndian32(bytes, at + 8 + length))
            return Refused{damaged + "the checksum of a chunk does not hold"};
        if (first) {
            if (type != "IHDR" || length != 13)
                return Refused{damaged + "it does not begin with its header"};
            width = bigEndian32(data, 0);
            height = bigEndian32(data, 4);
            first = false;
        }
        at += 12 + length;
        if (type == "IEND")
            return sized("PNG", width, height);
    }
}

bool isFrameHeader(unsigned char marker) {
    // Start-of-frame markers, without DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

Loaded<CheckedPicture> checkJpeg(std::string_view bytes) {
    const std::string damaged = "a damaged JPEG picture: ";
    std::size_t at = 2;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool framed = false;
    for (;;) {
        if (bytes.size() - at < 4 || static_cast<unsigned char>(bytes[at]) != 0xFF)
            return Refused{damaged + "a segment is broken off or out of place"};
        const auto marker = static_cast<unsigned char>(bytes[at + 1]);
        const std::uint32_t length = bigEndian16(bytes, at + 2);
        // The length counts its own two bytes but not the marker's two: a segment stating 17 takes
        // 19 bytes.
        if (length < 2 || length > bytes.size() - at - 2)
            return Refused{damaged + "a segment is broken off or out of place"};
        if (isFrameHeader(marker)) {
            if (length < 8)
                return Refused{damaged + "its frame header is too short"};
            // Marker, length and a one-byte sample precision come first, then the height before
            // the width. The length of at least 8 keeps these reads inside the segment.
            height = bigEndian16(bytes, at + 5);
            width = bigEndian16(bytes, at + 7);
            framed = true;
        }
        at += 2 + length;
        // Compressed data follows the scan header, not segments with lengths, so the walk must
        // stop here.
        if (marker == 0xDA)
            break;
    }
    if (!framed)
        return Refused{damaged + "it has no frame header"};
    // The first test keeps the end marker from being found inside the scan header itself.
    if (bytes.size() < at + 2 || bytes.substr(bytes.size() - 2) != "\xFF\xD9")
        return Refused{damaged + "it does not end where a picture ends"};
    return sized("JPEG", width, height);
}

}  // namespace

Loaded<CheckedPicture> checkPicture(std::string_view bytes) {
    if (bytes.starts_with("\x89PNG\r\n\x1A\n"))
        return checkPng(bytes);
    if (bytes.starts_with("\xFF\xD8\xFF"))
        return checkJpeg(bytes);
    return Refused{"not a PNG or JPEG picture"};
}

}  // namespace platform
