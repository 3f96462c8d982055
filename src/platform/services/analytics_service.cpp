/*
 * Gives runs without a service one shared analytics object whose event call has an empty body.
 */
#include "platform/services/analytics_service.h"

namespace platform {
namespace {
class DroppedAnalytics final : public AnalyticsService {
public:
    void logEvent(std::string_view) override {}
};
}  // namespace

AnalyticsService& AnalyticsService::none() {
    static DroppedAnalytics dropped;
    return dropped;
}

}  // namespace platform
