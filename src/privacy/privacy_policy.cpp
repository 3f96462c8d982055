#include "privacy/privacy_policy.h"

#include "platform/engine.h"
#include "platform/store/settings_store.h"

namespace starhop {

void PrivacyPolicy::ReadConsentAtProgramStart() {
    const platform::SettingsStore& store = platform::engine().store();
    PrivacyPolicyIsAgree = store.getInt(PrivacyAgree_SaveKey, 0) != 0;
    isPersonalizedAds = store.getInt(PersonalizedAds_SaveKey, 1) != 0;
}

}  // namespace starhop
