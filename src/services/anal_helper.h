#pragma once
// The one way the game sends analytics: every event passes here, and only while the player
// has accepted the privacy policy.

#include <string_view>

namespace starhop {

class AnalHelper {
public:
    AnalHelper() = delete;

    // Logs `name`, followed by "_" and `value` when the value is not empty, with the
    // analytics service, and writes the name as logged to the developer log. Without
    // consent only the line "!PrivacyPolicyIsAgree" is written. `log` has no effect.
    static void SendCustomEvent(std::string_view name, std::string_view value, bool log);
};

}  // namespace starhop
