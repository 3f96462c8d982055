#pragma once
// Picture files made byte by byte for tests: whole PNG and JPEG files of any claimed size
// (the pixel data is a token, as only the structure is ever checked), and the game's own
// logo as a real picture.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace web_testing {

inline std::uint32_t crc32(std::string_view bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (char b : bytes) {
        c ^= static_cast<unsigned char>(b);
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
}

inline void put32(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

inline void putChunk(std::string& png, std::string_view type, std::string_view data) {
    put32(png, static_cast<std::uint32_t>(data.size()));
    const std::string body = std::string(type) + std::string(data);
    png += body;
    put32(png, crc32(body));
}

inline std::string png(std::uint32_t width, std::uint32_t height) {
    std::string out = "\x89PNG\r\n\x1A\n";
    std::string header;
    put32(header, width);
    put32(header, height);
    header += std::string("\x08\x06\x00\x00\x00", 5);
    putChunk(out, "IHDR", header);
    putChunk(out, "IDAT", std::string("\x78\x9C\x03\x00\x00\x00\x00\x01", 8));
    putChunk(out, "IEND", "");
    return out;
}

inline std::string jpeg(std::uint16_t width, std::uint16_t height) {
    std::string out = "\xFF\xD8";
    out += std::string("\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 18);
    // Baseline frame: precision 8, height, width, one component.
    out += std::string("\xFF\xC0\x00\x0B\x08", 5);
    out += static_cast<char>(height >> 8);
    out += static_cast<char>(height & 0xFF);
    out += static_cast<char>(width >> 8);
    out += static_cast<char>(width & 0xFF);
    out += std::string("\x01\x01\x11\x00", 4);
    out += std::string("\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00", 10);
    out += std::string("\x12\x34\x56", 3);
    out += "\xFF\xD9";
    return out;
}

inline std::string logoBytes() {
    std::ifstream in(std::filesystem::path(STARHOP_ASSETS_DIR) / "art" / "logo.png",
                     std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace web_testing
