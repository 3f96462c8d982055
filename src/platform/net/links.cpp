/*
 * Decides whether an address may go to the system and hands it over. openLink asks isOpenableLink
 * first, so a refused address reaches neither the trace nor the device, only the log.
 */
#include "platform/net/links.h"

#include <algorithm>

#include "platform/dev_log.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/net/web_address.h"

namespace platform {

bool isOpenableLink(std::string_view url) {
    constexpr std::string_view store = "market://";
    if (url.starts_with(store)) {
        const std::string_view rest = url.substr(store.size());
        return !rest.empty() && std::all_of(rest.begin(), rest.end(), [](char c) {
            const auto byte = static_cast<unsigned char>(c);
            return byte > 0x20 && byte < 0x7f;
        });
    }
    return isWebAddress(url);
}

bool openLink(Engine& engine, const std::string& url) {
    if (!isOpenableLink(url)) {
        engine.log().error("links: not opening \"" + shownAddress(url) +
                           "\": only http, https and market:// links are opened");
        return false;
    }
    if (engine.tracing())
        engine.trace("open_url", {{"url", url}});
    engine.device().openUrl(url);
    return true;
}

}  // namespace platform
