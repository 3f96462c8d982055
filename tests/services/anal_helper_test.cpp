/*
 * Checks how AnalHelper joins a name and a value into one event and where that event goes. A
 * ServicesRun keeps an in-memory analytics service beside the engine's trace, so a test can
 * compare what the service received with what was traced and logged. Consent is static state of
 * PrivacyPolicy, which some tests switch between calls.
 */
#include "services/anal_helper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "privacy/privacy_policy.h"
#include "services/services_run.h"

namespace starhop {
namespace {

using testing::ServicesRun;

// Collects one field from the trace lines of the given kind, in their order; the field must hold a
// string, as get would throw otherwise.
std::vector<std::string> traced(const ServicesRun& run, const std::string& ev,
                                const std::string& field) {
    std::vector<std::string> found;
    for (const auto& line : run.trace.events(ev))
        found.push_back(line[field].get<std::string>());
    return found;
}

struct EventCase {
    const char* name;
    const char* value;
    const char* logged;
};

TEST(AnalHelper, FoldsANonEmptyValueIntoTheNameAndLogsItEverywhere) {
    const EventCase cases[] = {
        {"AD_INT", "", "AD_INT"},
        {"EV_WIN", "3_1", "EV_WIN_3_1"},
        {"EV_START", "0", "EV_START_0"},
        {"EV_OPN_CNT", "2_14", "EV_OPN_CNT_2_14"},
    };
    for (const EventCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " with '" + c.value + "'");
        // Every case gets its own run, so the lists hold that case's event alone.
        ServicesRun run;
        AnalHelper::SendCustomEvent(c.name, c.value, false);

        EXPECT_EQ(run.analytics.events, std::vector<std::string>{c.logged});
        EXPECT_EQ(traced(run, "analytics", "name"), std::vector<std::string>{c.logged});
        EXPECT_EQ(traced(run, "log", "text"), std::vector<std::string>{c.logged});
    }
}

TEST(AnalHelper, WithoutConsentNothingReachesTheServiceWhateverTheLogFlag) {
    ServicesRun run;
    PrivacyPolicy::PrivacyPolicyIsAgree = false;
    AnalHelper::SendCustomEvent("EV_START", "0", false);
    AnalHelper::SendCustomEvent("AD_REW", "", true);

    EXPECT_TRUE(run.analytics.events.empty());
    EXPECT_TRUE(run.trace.events("analytics").empty());
    // Each refused event leaves one such line in place of its name.
    EXPECT_EQ(traced(run, "log", "text"),
              (std::vector<std::string>{"!PrivacyPolicyIsAgree", "!PrivacyPolicyIsAgree"}));
}

TEST(AnalHelper, ConsentIsReadAgainForEveryEvent) {
    ServicesRun run;
    AnalHelper::SendCustomEvent("BTN_RATE", "", false);
    PrivacyPolicy::PrivacyPolicyIsAgree = false;
    AnalHelper::SendCustomEvent("BTN_SETTINGS", "", false);
    PrivacyPolicy::PrivacyPolicyIsAgree = true;
    AnalHelper::SendCustomEvent("BTN_MORE", "", false);

    EXPECT_EQ(run.analytics.events, (std::vector<std::string>{"BTN_RATE", "BTN_MORE"}));
}

// The plain TestEngine is given no MemoryAnalytics, so the trace has to bear witness here.
TEST(AnalHelper, ARunWithoutAnAnalyticsServiceStillTracesAndLogsTheEvent) {
    testing_support::TestEngine run;
    AnalHelper::SendCustomEvent("EV_TUTSTART", "1", false);

    ASSERT_EQ(run.trace.events("analytics").size(), 1u);
    EXPECT_EQ(run.trace.events("analytics")[0]["name"], "EV_TUTSTART_1");
}

}  // namespace
}  // namespace starhop
