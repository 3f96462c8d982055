#include "privacy/privacy_policy.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/test_engine.h"

namespace starhop {
namespace {

struct ConsentCase {
    std::optional<int> stored;  // none: the key is absent
    bool expected;
};

TEST(PrivacyPolicy, ConsentReadAtProgramStartFollowsTheStoreAndItsDefaults) {
    const ConsentCase acceptance[] = {{std::nullopt, false}, {0, false}, {1, true}};
    const ConsentCase ads[] = {{std::nullopt, true}, {0, false}, {1, true}};
    for (const ConsentCase& agree : acceptance) {
        for (const ConsentCase& personalized : ads) {
            std::vector<std::pair<std::string, int>> stored;
            if (agree.stored)
                stored.emplace_back("PrivacyAgree_SaveKey", *agree.stored);
            if (personalized.stored)
                stored.emplace_back("PersonalizedAds_SaveKey", *personalized.stored);
            SCOPED_TRACE("acceptance " + (agree.stored ? std::to_string(*agree.stored) : "absent") +
                         ", ads " +
                         (personalized.stored ? std::to_string(*personalized.stored) : "absent"));
            testing_support::TestEngine run(stored);

            PrivacyPolicy::ReadConsentAtProgramStart();

            EXPECT_EQ(PrivacyPolicy::PrivacyPolicyIsAgree.get(), agree.expected);
            EXPECT_EQ(PrivacyPolicy::isPersonalizedAds.get(), personalized.expected);
            EXPECT_TRUE(run.trace.events("store").empty()) << "reading writes nothing";
        }
    }
}

}  // namespace
}  // namespace starhop
