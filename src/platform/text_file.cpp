/*
 * Reads a whole file into a string or returns a Refused with the reason, checking the file's type
 * before opening it.
 */
#include "platform/text_file.h"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <system_error>

namespace platform {

Loaded<std::string> readTextFile(const std::filesystem::path& file) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    if (!std::filesystem::exists(status))
        return Refused{"missing"};
    // A pipe would hold the reader until someone writes to it, a directory fails the read.
    if (!std::filesystem::is_regular_file(status))
        return Refused{"not a regular file"};
    // Binary mode keeps line ends as they are on disk.
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return Refused{"cannot be opened: " + std::generic_category().message(errno)};
    // The iterators read the buffer directly, past the stream's own exception handling, so a
    // buffer that throws on a read error ends up in the catch.
    try {
        std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (in.bad())
            return Refused{"the read failed"};
        return text;
    } catch (const std::ios_base::failure& failure) {
        return Refused{"the read failed: " + std::string(failure.code().message())};
    }
}

}  // namespace platform
