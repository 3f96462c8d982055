#pragma once
// The device services of the desktop game: the language and application identifier it is
// given, toasts for the window to show, and links opened in the desktop's own browser or
// store through xdg-open. The program is started directly with the link as its one
// argument, never through a shell, and only for links that isOpenableLink accepts.

#include <functional>
#include <string>

#include "platform/device.h"

namespace platform {

class DevLog;

class DesktopDevice final : public DeviceServices {
public:
    explicit DesktopDevice(DevLog& log) : log_(log) {}

    std::string languageName = "English";
    std::string appId = "com.starhop.game";
    std::function<void(const std::string&)> onToast;  // the window shows it
    // The program that opens links; a test may point it elsewhere.
    std::string opener = "xdg-open";

    std::string language() const override { return languageName; }
    std::string applicationIdentifier() const override { return appId; }
    void openUrl(const std::string& url) override;
    void toast(const std::string& text) override {
        if (onToast)
            onToast(text);
    }

private:
    DevLog& log_;
};

}  // namespace platform
