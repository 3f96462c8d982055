#pragma once
// The connecting window: shown when the player starts a normal race, it stands for the
// other racers connecting. A fixed time of scaled time after it appears, it reports the
// connection, which begins the race, and closes. It is shown by activating its scene
// object, not by opening it, so showing it does not pause the game.

#include "platform/callback.h"
#include "platform/class_wide.h"
#include "windows/window.h"

namespace starhop {

class ConnectingWindow : public Window {
public:
    // Seconds of scaled time from the window's appearance to the connection.
    float closeDelay = 2.2f;
    // Raised when the connection is made. Emptied each time the window appears, so that
    // only the handlers added for this showing hear it.
    static inline platform::ClassWide<platform::Callback<>> OnConnected;

    // It is shown without being opened, since the race's time runs under it: it covers the
    // race for as long as its panel is on screen.
    bool coversRace() const override;

protected:
    void onEnabled() override;

private:
    // The delayed call of Connected, in scaled time.
    platform::Routine ConnectAfterDelay();
    void Connected();
};

}  // namespace starhop
