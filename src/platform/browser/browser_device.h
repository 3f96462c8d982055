#pragma once
// The device services of the game in a browser, around the run's own device (which knows
// the language and shows toasts): the safe area is the page's (its CSS safe-area insets,
// which the page keeps up to date), a link opens in a new tab, and only an http or https
// one, in the same safe form as on the desktop; the app store's own links have no page to
// open here and are refused with a developer-log line. Vibration and the screen kept on
// are the page's (starhop-page.js), where the browser has them. The page's media queries
// give the system's accessibility preferences.

#include <string>
#include <string_view>
#include <vector>

#include "platform/device.h"

namespace platform {
class DevLog;
}

namespace platform::browser {

class BrowserDevice final : public DeviceServices {
public:
    BrowserDevice(DeviceServices& run, DevLog& log) : run_(run), log_(log) {}

    std::string language() const override { return run_.language(); }
    std::string applicationIdentifier() const override { return run_.applicationIdentifier(); }
    Insets safeAreaInsets() const override;
    void openUrl(const std::string& url) override;
    void toast(const std::string& text) override { run_.toast(text); }
    void vibrate(int milliseconds) override;
    void keepScreenOn(bool on) override;
    // A link to the page with the code in its fragment, through the page's share sheet or
    // clipboard (starhop-page.js).
    Shared shareRaceCode(const std::string& code) override;
    // The page's media queries, asked each time, so a change in the system's settings
    // counts from the next scene on.
    bool prefersReducedMotion() const override;
    bool prefersMoreContrast() const override;

private:
    DeviceServices& run_;
    DevLog& log_;
};

// The device language of the browser's list of language tags (navigator.languages, most
// wanted first): the first tag that names a language phones report, by its English name
// as languageOfLocale gives it; "English" for an empty list. Script subtags choose the
// Chinese: "zh-Hans" is simplified, "zh-Hant" traditional.
std::string browserLanguage(const std::vector<std::string>& tags);
// The page's own list.
std::vector<std::string> pageLanguageTags();

}  // namespace platform::browser
