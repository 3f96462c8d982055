// Ad requests as the builder makes them: test devices in order, extras by name.

#include "platform/ads/ad_request.h"

#include <gtest/gtest.h>

using platform::AdRequest;

namespace {

TEST(AdRequest, KeepsTestDevicesInOrderAndTheLatestValueOfEachExtra) {
    AdRequest::Builder builder;
    builder.addTestDevice("A").addTestDevice("B").addExtra("npa", "0").addExtra("npa", "1");
    AdRequest request = builder.build();
    EXPECT_EQ(request.testDevices(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(request.extra("npa"), "1");
    EXPECT_EQ(request.extras().size(), 1u);
    EXPECT_FALSE(request.extra("other"));

    // A built request is its own: building on changes only later requests.
    builder.addTestDevice("C");
    EXPECT_EQ(request.testDevices().size(), 2u);
    EXPECT_EQ(builder.build().testDevices().size(), 3u);
}

}  // namespace
