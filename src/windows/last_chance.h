#pragma once
// The last-chance window: opened by the player's death, it offers one continue per race.

#include "platform/class_wide.h"
#include "platform/ref.h"
#include "windows/window.h"

namespace starhop {

class LastChance : public Window {
public:
    static inline platform::ClassWide<platform::Ref<LastChance>> instance{};

    using Window::Open;
    // Shows the window and pauses the game.
    void Open() override;

protected:
    void onCreated() override;
};

}  // namespace starhop
