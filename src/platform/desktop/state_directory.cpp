#include "platform/desktop/state_directory.h"

#include <cstdlib>

namespace platform {
namespace {
// The XDG rules say a relative path in these variables is invalid and must be ignored.
std::optional<std::filesystem::path> absolute(const char* value) {
    if (value == nullptr || *value == '\0')
        return std::nullopt;
    std::filesystem::path path(value);
    if (!path.is_absolute())
        return std::nullopt;
    return path;
}
}  // namespace

std::optional<std::filesystem::path> stateDirectory(const char* xdgStateHome, const char* home) {
    if (auto state = absolute(xdgStateHome))
        return *state / "starhop";
    if (auto base = absolute(home))
        return *base / ".local" / "state" / "starhop";
    return std::nullopt;
}

std::optional<std::filesystem::path> stateDirectory() {
    return stateDirectory(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
}

}  // namespace platform
