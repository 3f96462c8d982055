#include "platform/text_file.h"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <system_error>

namespace platform {

std::optional<std::string> readTextFile(const std::filesystem::path& file, std::string& why) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    if (!std::filesystem::exists(status)) {
        why = "missing";
        return std::nullopt;
    }
    // A pipe would hold the reader until someone writes to it, a directory fails the read.
    if (!std::filesystem::is_regular_file(status)) {
        why = "not a regular file";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        why = "cannot be opened: " + std::generic_category().message(errno);
        return std::nullopt;
    }
    try {
        std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (in.bad()) {
            why = "the read failed";
            return std::nullopt;
        }
        return text;
    } catch (const std::ios_base::failure& failure) {
        why = "the read failed: " + std::string(failure.code().message());
        return std::nullopt;
    }
}

}  // namespace platform
