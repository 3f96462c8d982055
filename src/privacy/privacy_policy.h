#pragma once
// The privacy-policy window and the two consent flags it publishes: acceptance of the
// policy, which gates every analytics event, and consent to personalised ads, which every
// ad request carries.

#include <string_view>

#include "platform/class_wide.h"
#include "platform/component.h"

namespace starhop {

class PrivacyPolicy : public platform::Component {
public:
    static constexpr std::string_view PrivacyAgree_SaveKey = "PrivacyAgree_SaveKey";
    static constexpr std::string_view PersonalizedAds_SaveKey = "PersonalizedAds_SaveKey";

    // The player has accepted the policy.
    static inline platform::ClassWide<bool> PrivacyPolicyIsAgree{true};
    // Personalised ads are allowed.
    static inline platform::ClassWide<bool> isPersonalizedAds{true};

    // Sets both flags from the settings store: no acceptance stored (or 0) is no consent,
    // no ads choice stored is allowed. The runner calls it right after creating the engine,
    // which puts the flags back to set, and before the first scene: otherwise a player who
    // refused or never answered would send events and be asked for personalised ads until
    // the window starts.
    static void ReadConsentAtProgramStart();
};

}  // namespace starhop
