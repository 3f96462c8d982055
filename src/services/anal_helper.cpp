/*
 * Joins an event's name and value and, once consent is given, sends the result to the analytics
 * service, the trace and the log.
 */
#include "services/anal_helper.h"

#include <string>

#include "platform/dev_log.h"
#include "platform/engine.h"
#include "privacy/privacy_policy.h"

namespace starhop {

void AnalHelper::SendCustomEvent(std::string_view name, std::string_view value, bool /*log*/) {
    platform::Engine& engine = platform::engine();
    if (!PrivacyPolicy::PrivacyPolicyIsAgree) {
        engine.log().info("!PrivacyPolicyIsAgree");
        return;
    }
    // "AD_REW_ADDL" with the value "4" becomes "AD_REW_ADDL_4"; an empty value adds no underscore.
    std::string event(name);
    if (!value.empty()) {
        event += '_';
        event += value;
    }
    engine.analytics().logEvent(event);
    engine.trace("analytics", {{"name", event}});
    engine.log().info(event);
}

}  // namespace starhop
