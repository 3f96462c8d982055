/*
 * Loads and checks the store's host and the developer's number, and builds page addresses from
 * them. Loading stops at the first bad value, so the page methods join the parts without checking
 * them again; only the application identifier, which comes from the caller, is escaped. The loader
 * without an argument keeps each folder's result and hands out copies, also when the result is
 * that nothing is configured.
 */
#include "windows/store_pages.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/net/web_address.h"
#include "platform/scene/assets.h"
#include "platform/scene/field_codec.h"

namespace starhop {
namespace {

constexpr std::string_view kHost = "storeHost";
constexpr std::string_view kDeveloper = "developerId";
constexpr std::size_t kMostDeveloperDigits = 20;

bool isStoreHost(std::string_view url) {
    if (!platform::isWebAddress(url) || url.back() == '/' || url.find_first_of("?#") != url.npos)
        return false;
    // Only a scheme and a host: the page paths are ours to add.
    const std::size_t hostStart = url.find("://") + 3;
    // With an https scheme "://" is at index 5, so the host starts at 8 and the scheme's own
    // slashes are not counted.
    return url.find('/', hostStart) == url.npos;
}

bool isDeveloperId(std::string_view id) {
    return !id.empty() && id.size() <= kMostDeveloperDigits &&
           std::all_of(id.begin(), id.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// The device names the application; whatever it says stays one query value.
std::string escapedQueryValue(std::string_view value) {
    constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '.' || c == '_' || c == '-' || c == '~') {
            out += c;
        } else {
            out += '%';
            // The high half of the byte, then the low: & is 0x26 and becomes %26.
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
    }
    return out;
}

}  // namespace

std::string StorePages::developerPage() const {
    return storeHost + "/store/apps/dev?id=" + developerId;
}

std::string StorePages::productPage(std::string_view applicationId) const {
    return storeHost + "/store/apps/details?id=" + escapedQueryValue(applicationId);
}

StorePages loadStorePages(const platform::Assets& assets) {
    const std::string file = "store.json";
    const std::optional<nlohmann::json> read = assets.readJson(file, true);
    // No file is a valid state: the empty host makes configured() false.
    if (!read)
        return {};
    const nlohmann::json& root = *read;
    platform::FieldContext at(assets.displayName(file) + ": ");
    platform::requireKeys(root, {kHost, kDeveloper}, at);
    StorePages pages;
    {
        // Held to the end of the block, so that a failure inside names this key.
        auto step = at.member(kHost);
        pages.storeHost = platform::readText(root, kHost, at);
        if (!isStoreHost(pages.storeHost))
            at.fail(
                platform::expected("an http or https address of a host alone, without a path "
                                   "or a trailing /",
                                   pages.storeHost));
    }
    {
        auto step = at.member(kDeveloper);
        pages.developerId = platform::readText(root, kDeveloper, at);
        if (!isDeveloperId(pages.developerId))
            at.fail(platform::expected("a decimal number of 1 to 20 digits", pages.developerId));
    }
    return pages;
}

StorePages loadStorePages() {
    // Read once for each assets folder: the settings and the rate window ask at every load
    // of a scene, and the game's own files do not change while it runs.
    static std::mutex guard;
    static std::map<std::filesystem::path, StorePages> read;
    const std::filesystem::path folder = platform::assetsDirectory();
    // Held through the load as well, so two threads asking at once read the file once.
    const std::lock_guard lock(guard);
    auto found = read.find(folder);
    // A load that throws adds no entry, so the next call reads the file again.
    if (found == read.end())
        found = read.emplace(folder, loadStorePages(platform::Assets(folder))).first;
    return found->second;
}

}  // namespace starhop
