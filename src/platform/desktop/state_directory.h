#pragma once
// Where the game keeps, on a desktop, what it writes for the developer: the analytics file
// and the crash reports. It follows the XDG rules: $XDG_STATE_HOME/starhop when that is an
// absolute path, else $HOME/.local/state/starhop.

#include <filesystem>
#include <optional>

namespace platform {

// None when neither variable gives an absolute path.
std::optional<std::filesystem::path> stateDirectory(const char* xdgStateHome, const char* home);
// From this process's environment.
std::optional<std::filesystem::path> stateDirectory();

inline std::filesystem::path analyticsFile(const std::filesystem::path& stateDir) {
    return stateDir / "analytics.jsonl";
}
inline std::filesystem::path crashDirectory(const std::filesystem::path& stateDir) {
    return stateDir / "crashes";
}

}  // namespace platform
