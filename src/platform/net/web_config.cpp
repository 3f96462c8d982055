/*
 * Reads web.json into a WebConfig and checks each value right after reading it, stopping at the
 * first that is wrong. One FieldContext follows the place being read, so that an error can name
 * it. Each key has a block of its own, which keeps the object returned by member alive until that
 * key's checks are done.
 */
#include "platform/net/web_config.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "platform/net/web_address.h"
#include "platform/scene/assets.h"
#include "platform/scene/field_codec.h"
#include "platform/scene/scene_error.h"

namespace platform {
namespace {

constexpr std::string_view kPromo = "promoBaseUrl";
constexpr std::string_view kPrivacy = "privacyUrls";
constexpr std::string_view kId = "BrivaneId";

}  // namespace

bool isPromoBaseAddress(std::string_view url) {
    return isWebAddress(url) && url.back() != '/' && url.find_first_of("?#") == url.npos;
}

bool isBrivaneId(std::string_view id) {
    if (id.size() != 36)
        return false;
    for (std::size_t i = 0; i < id.size(); ++i) {
        // These four places split 36 characters into groups of 8, 4, 4, 4 and 12. Digits of either
        // case pass; surrounding braces make the text too long.
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? id[i] != '-' : !std::isxdigit(static_cast<unsigned char>(id[i])))
            return false;
    }
    return true;
}

WebConfig loadWebConfig(const Assets& assets) {
    const std::string file = "web.json";
    const std::string shown = assets.displayName(file);
    // Assets without the file configure no service at all, as a test's own often do.
    const std::optional<nlohmann::json> read = assets.readJson(file, true);
    // The only way to an empty identifier: a file that is there must hold a valid one.
    if (!read)
        return {};
    const nlohmann::json& root = *read;
    FieldContext at(shown + ": ");
    requireKeys(root, {kPromo, kPrivacy, kId}, at);
    WebConfig config;
    {
        auto step = at.member(kPromo);
        config.promoBaseUrl = readText(root, kPromo, at);
        if (!config.promoBaseUrl.empty() && !isPromoBaseAddress(config.promoBaseUrl))
            at.fail(expected("an http or https address without a trailing / (or \"\" for none)",
                             config.promoBaseUrl));
    }
    {
        auto step = at.member(kPrivacy);
        const nlohmann::json& list = root.at(std::string(kPrivacy));
        // The exact size keeps the index into privacyUrls below within its two places.
        if (!list.is_array() || list.size() != config.privacyUrls.size())
            at.fail(expected("an array of two addresses, main and fallback", list));
        for (std::size_t i = 0; i < list.size(); ++i) {
            auto item = at.element(i);
            std::string url;
            FieldCodec<std::string>::read(list[i], url, at);
            if (!url.empty() && !(isWebAddress(url) && url.back() == '/'))
                at.fail(expected("an http or https address ending in / (or \"\" for none)", url));
            config.privacyUrls[i] = std::move(url);
        }
    }
    {
        auto step = at.member(kId);
        config.BrivaneId = readText(root, kId, at);
        if (!isBrivaneId(config.BrivaneId))
            at.fail(expected("a GUID of 36 characters, 8-4-4-4-12 hexadecimal digits",
                             config.BrivaneId));
    }
    return config;
}

}  // namespace platform
