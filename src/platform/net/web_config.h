#pragma once
// Where the maker's web services are, read from assets/web.json:
//
//     {"promoBaseUrl": "http://127.0.0.1:8080",
//      "privacyUrls": ["https://<main host>/api/privacy/", "https://<fallback>/privacy_text.php/"],
//      "BrivaneId": "<GUID, 36 characters>"}
//
// An empty promoBaseUrl asks the game to send no cross-promotion request at all; an empty
// privacy address is one that the privacy loader skips. The cross-promotion base carries
// no trailing "/" (the request path begins with one); a privacy address ends in "/", as the
// identifier follows it.

#include <array>
#include <string>
#include <string_view>

namespace platform {

class Assets;

struct WebConfig {
    std::string promoBaseUrl;
    std::array<std::string, 2> privacyUrls;  // main first, fallback second
    std::string BrivaneId;
};

// Without the file, nothing is configured: no addresses and no identifier. An unreadable
// file, bad JSON, and a key that is missing, unknown or of the wrong shape are refused with
// a SceneError naming the file and the key, e.g.
//   assets/web.json: promoBaseUrl: expected an http or https address ..., got "ftp://x"
WebConfig loadWebConfig(const Assets& assets);

// An http or https address without a trailing "/", as --promo-url and promoBaseUrl take.
bool isPromoBaseAddress(std::string_view url);
// A GUID: 8-4-4-4-12 hexadecimal digits.
bool isBrivaneId(std::string_view id);

}  // namespace platform
