#pragma once
// The app store's pages that the windows link to: the maker's developer page and this
// app's product page. Where the store is and who the maker is there are configuration,
// read from assets/store.json:
//
//     {"storeHost": "https://play.google.com", "developerId": "<decimal number>"}
//
// The host carries no trailing "/", as the page paths begin with one.

#include <string>
#include <string_view>

namespace platform {
class Assets;
}

namespace starhop {

struct StorePages {
    std::string storeHost;
    std::string developerId;

    // Both empty when nothing is configured: then there is no page to link to.
    bool configured() const { return !storeHost.empty(); }
    // "<host>/store/apps/dev?id=<developer id>"
    std::string developerPage() const;
    // "<host>/store/apps/details?id=<application id>", the identifier escaped for a query.
    std::string productPage(std::string_view applicationId) const;
};

// Without the file, nothing is configured. An unreadable file, bad JSON, and a key that
// is missing, unknown or of the wrong shape are refused with a SceneError naming the file
// and the key, e.g.
//   assets/store.json: developerId: expected a decimal number of 1 to 20 digits, got "x"
StorePages loadStorePages(const platform::Assets& assets);

// The pages of the running game's own assets, read once for each assets folder.
StorePages loadStorePages();

}  // namespace starhop
