#pragma once
// The CRC-32 of IEEE 802.3 (the one of PNG and zlib): the checksum of outside data that
// says whether it came whole and unchanged.

#include <cstdint>
#include <string_view>

namespace platform {

std::uint32_t crc32(std::string_view bytes);

}  // namespace platform
