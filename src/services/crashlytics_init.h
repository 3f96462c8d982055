#pragma once
// Starts crash reporting once the service has checked that it can work on this device. The
// check runs every time the component is created; until one succeeds, crashes go
// unreported and only a developer error line says so.

#include "platform/component.h"

namespace starhop {

class CrashlyticsInit : public platform::Component {
protected:
    void onFirstFrame() override;
};

}  // namespace starhop
