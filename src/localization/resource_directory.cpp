/*
 * Picks the assets directory at run time, falling back to the compiled-in path when the variable
 * is unset or empty.
 */
#include "localization/resource_directory.h"

#include <cstdlib>

namespace starhop {

std::filesystem::path resourceDirectory() {
    const char* named = std::getenv("STARHOP_ASSETS_DIR");
    return named && *named ? std::filesystem::path(named)
                           : std::filesystem::path(STARHOP_ASSETS_DIR);
}

}  // namespace starhop
