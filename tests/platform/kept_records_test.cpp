// The records a run keeps for tests and QA: the newest, in order, and never more than twice
// as many as promised however long the run.

#include "platform/kept_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/services/analytics_service.h"

namespace {

TEST(KeptRecords, KeepAtLeastTheNewestInTheirOrderAndNoMoreThanTwiceAsMany) {
    std::vector<int> records;
    std::size_t largest = 0;
    for (int i = 0; i < 10000; ++i) {
        records.push_back(i);
        platform::keepNewest(records, 100);
        largest = std::max(largest, records.size());
        ASSERT_GE(records.size(), std::min<std::size_t>(100, static_cast<std::size_t>(i) + 1));
    }
    EXPECT_EQ(largest, 200u);
    for (std::size_t k = 1; k < records.size(); ++k)
        ASSERT_EQ(records[k], records[k - 1] + 1) << "none lost between the kept ones";
    EXPECT_EQ(records.back(), 9999);
}

TEST(KeptRecords, MemoryAnalyticsKeepsTheNewestEvents) {
    platform::MemoryAnalytics analytics;
    for (int i = 0; i < 5000; ++i)
        analytics.logEvent("EV_START_" + std::to_string(i));
    EXPECT_GE(analytics.events.size(), platform::kKeptRecords);
    EXPECT_LE(analytics.events.size(), 2 * platform::kKeptRecords);
    EXPECT_EQ(analytics.events.back(), "EV_START_4999");
}

}  // namespace
