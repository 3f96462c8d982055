#pragma once
// The win window: the end of a race at the finish.

#include <string_view>

#include "platform/component.h"

namespace starhop {

class Win : public platform::Component {
  public:
    static constexpr std::string_view saveKey_winkatka = "saveKey_winkatka";

    // The stored number of races the player has finished, at any place: the player's
    // experience level.
    static int GetWinKatka();
};

}  // namespace starhop
