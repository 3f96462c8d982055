#pragma once
// The device services of the game in the desktop window, around the run's own device (which
// knows the language and application identifier and shows toasts): links open in the
// desktop's own browser or store through xdg-open. The program is started directly with the
// link as its one argument, never through a shell, and only for links that isOpenableLink
// accepts.

#include <string>

#include "platform/device.h"

namespace platform {

class DevLog;

class DesktopDevice final : public DeviceServices {
public:
    DesktopDevice(DeviceServices& run, DevLog& log) : run_(run), log_(log) {}

    // The program that opens links; a test may point it elsewhere.
    std::string opener = "xdg-open";

    std::string language() const override { return run_.language(); }
    std::string applicationIdentifier() const override { return run_.applicationIdentifier(); }
    void openUrl(const std::string& url) override;
    void toast(const std::string& text) override { run_.toast(text); }
    Shared shareRaceCode(const std::string& code) override { return run_.shareRaceCode(code); }

private:
    DeviceServices& run_;
    DevLog& log_;
};

}  // namespace platform
