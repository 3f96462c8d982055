/*
 * Reports the opening of the window and the press on the link to the developer page, whose parts
 * are loaded when the window is created. The press is reported even when no page is configured and
 * an error is logged instead.
 */
#include "windows/settings.h"

#include "platform/dev_log.h"
#include "platform/engine.h"
#include "platform/net/links.h"
#include "services/anal_helper.h"

namespace starhop {

void Settings::onCreated() {
    pages_ = loadStorePages();
}

void Settings::Open() {
    Open(1.0f);
    AnalHelper::SendCustomEvent("BTN_SETTINGS", "", false);
}

void Settings::MoreGame() {
    platform::Engine& engine = platform::engine();
    if (pages_.configured())
        platform::openLink(engine, pages_.developerPage());
    else
        engine.log().error(
            "settings: no store pages in assets/store.json; the developer page "
            "is not opened");
    AnalHelper::SendCustomEvent("BTN_MORE", "", false);
}

}  // namespace starhop
