#pragma once
// The first-run lesson. Until the player first reaches the finish, every race is a
// tutorial race: a short fixed path and an immediate start.

#include <string_view>

#include "platform/component.h"

namespace starhop {

class Tutorial : public platform::Component {
  public:
    static constexpr std::string_view saveKey = "saveKey";

    // True while the stored tutorial flag is 0; read from the store on every call.
    static bool IsActive();
};

}  // namespace starhop
