#pragma once
// The page's local storage, as the browser services use it: text by text key, kept by the
// browser for this page's origin across reloads. Every call finishes the browser's own
// work before it returns. Keys of the game all begin with kStoragePrefix, so that other
// pages of the same origin are left alone.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::browser {

inline constexpr std::string_view kStoragePrefix = "starhop.";

// None for a key that holds nothing, or when the browser keeps no local storage (a
// private window may refuse it).
std::optional<std::string> storageRead(std::string_view key);
// False when the browser refused (storage full or switched off).
bool storageWrite(std::string_view key, std::string_view value);
void storageRemove(std::string_view key);
// Every key that begins with the prefix, in the browser's order.
std::vector<std::string> storageKeys(std::string_view prefix);

}  // namespace platform::browser
