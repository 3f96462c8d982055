#pragma once
// Device services: what the game asks of the phone around it.

#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kept_records.h"

namespace platform {

// The device languages a phone reports, by their English names.
bool isLanguageName(std::string_view name);

// The device language that a POSIX locale name ("ru_RU.UTF-8", "de_DE", "zh_TW") stands
// for, as a phone set to it reports it. Chinese of the mainland and Singapore is
// "ChineseSimplified", of Taiwan, Hong Kong and Macao "ChineseTraditional", with no
// territory plain "Chinese". "C", "POSIX" and the empty name are "English"; a language
// that phones do not name is "Unknown".
std::string languageOfLocale(std::string_view locale);

// The device language of a desktop: the locale named by the first of LC_ALL, LC_MESSAGES
// and LANG that is set and not empty, as languageOfLocale reads it; "English" when none
// is. `variable` reads the environment; a test gives its own.
std::string languageOfEnvironment(
    const std::function<const char*(const char*)>& variable = ::getenv);

// What covers the edges of a screen: a phone's notch, its rounded corners, its system bars.
struct Insets {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
};

class DeviceServices {
public:
    virtual ~DeviceServices() = default;
    // In the screen's points (a browser's CSS pixels); a desktop window has none.
    virtual Insets safeAreaInsets() const { return {}; }
    // The device language by its English name, e.g. "English", "Russian", "ChineseSimplified".
    virtual std::string language() const = 0;
    virtual std::string applicationIdentifier() const = 0;
    virtual void openUrl(const std::string& url) = 0;
    virtual void toast(const std::string& text) = 0;
    // What a phone does beside its screen and speaker; a device that cannot ignores them.
    // A buzz felt in the hand.
    virtual void vibrate(int /*milliseconds*/) {}
    // True keeps the screen on, false lets it sleep as the phone's settings say.
    virtual void keepScreenOn(bool /*on*/) {}
    // How a race code reached the player's hands for their friends.
    enum class Shared { sheet, linkCopied, codeCopied, nowhere };
    // Offers a race code to the player's friends: a page shares a link to itself with the
    // code in its fragment (the system's share sheet where there is one, else the
    // clipboard), a desktop puts the code on the clipboard. A device that can do neither
    // says nowhere; the game shows the code either way.
    virtual Shared shareRaceCode(const std::string& /*code*/) { return Shared::nowhere; }
    // The system's own accessibility preferences (a browser's prefers-reduced-motion and
    // prefers-contrast), which the game takes until the player chooses; a device that
    // knows none has neither.
    virtual bool prefersReducedMotion() const { return false; }
    virtual bool prefersMoreContrast() const { return false; }
};

// Answers from settings and records what the game asked, for tests and the runner.
class HeadlessDevice final : public DeviceServices {
public:
    std::string languageName = "English";
    std::string appId = "com.starhop.game";
    std::vector<std::string> openedUrls;
    std::vector<std::string> toasts;
    std::vector<int> vibrations;     // milliseconds, the newest; not traced
    std::vector<bool> screenKeptOn;  // each ask, in order; not traced
    bool reducedMotion = false;
    bool moreContrast = false;

    std::string language() const override { return languageName; }
    bool prefersReducedMotion() const override { return reducedMotion; }
    bool prefersMoreContrast() const override { return moreContrast; }
    std::string applicationIdentifier() const override { return appId; }
    void openUrl(const std::string& url) override { openedUrls.push_back(url); }
    void vibrate(int milliseconds) override {
        vibrations.push_back(milliseconds);
        keepNewest(vibrations);
    }
    void keepScreenOn(bool on) override { screenKeptOn.push_back(on); }
    std::function<void(const std::string&)> onToast;  // the runner's trace listens
    std::vector<std::string> sharedCodes;
    // The window's clipboard, when the run has one: true once the code is on it.
    std::function<bool(const std::string&)> copyToClipboard;

    Shared shareRaceCode(const std::string& code) override {
        sharedCodes.push_back(code);
        keepNewest(sharedCodes);
        return copyToClipboard && copyToClipboard(code) ? Shared::codeCopied : Shared::nowhere;
    }

    void toast(const std::string& text) override {
        toasts.push_back(text);
        if (onToast)
            onToast(text);
    }
};

}  // namespace platform
