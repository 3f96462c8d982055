#include "platform/text_file.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <system_error>

namespace platform {
namespace {

constexpr std::size_t kBlock = 1 << 16;

}  // namespace

Loaded<std::string> readTextFile(const std::filesystem::path& file) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    if (!std::filesystem::exists(status))
        return Refused{"missing"};
    // A pipe would hold the reader until someone writes to it, a directory fails the read.
    if (!std::filesystem::is_regular_file(status))
        return Refused{"not a regular file"};
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return Refused{"cannot be opened: " + std::generic_category().message(errno)};
    try {
        // In blocks rather than a character at a time: the start of every run reads a dozen
        // of these files. The size on record is only a first guess, as the file may change.
        std::string text;
        std::size_t size = std::filesystem::file_size(file, ec);
        text.resize(ec ? kBlock : std::max<std::size_t>(size, 1));
        std::size_t filled = 0;
        while (in.read(text.data() + filled, static_cast<std::streamsize>(text.size() - filled))) {
            filled = text.size();
            text.resize(text.size() * 2);
        }
        if (in.bad())
            return Refused{"the read failed"};
        text.resize(filled + static_cast<std::size_t>(in.gcount()));
        return text;
    } catch (const std::ios_base::failure& failure) {
        return Refused{"the read failed: " + std::string(failure.code().message())};
    }
}

}  // namespace platform
