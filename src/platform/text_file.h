#pragma once
// The whole of a file of outside data, read in one go. Whatever stands at the path, the
// reader gets the text or the reason why it was refused, never an exception: a directory or a pipe
// where a file was expected, a file it may not read, a read that fails half-way.

#include <filesystem>
#include <string>

#include "platform/loaded.h"

namespace platform {

// Refused, saying why in a few words ("missing", "not a regular file", ...).
Loaded<std::string> readTextFile(const std::filesystem::path& file);

}  // namespace platform
