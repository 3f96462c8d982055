#pragma once
// The whole of a file of outside data, read in one go. Whatever stands at the path, the
// reader gets the text or the reason why not, never an exception: a directory or a pipe
// where a file was expected, a file it may not read, a read that fails half-way.

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// None, with `why` saying so in a few words ("missing", "not a regular file", ...).
std::optional<std::string> readTextFile(const std::filesystem::path& file, std::string& why);

}  // namespace platform
