#pragma once
// Where the running game reads its resource files: the assets directory named by
// STARHOP_ASSETS_DIR in the environment, as the runner honours it, else the build's own.

#include <filesystem>

namespace starhop {

std::filesystem::path resourceDirectory();

}  // namespace starhop
