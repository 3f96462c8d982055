#pragma once
// The advertising service's rewarded video: one object for the whole run, loaded again
// and again. A video watched to the end earns its reward before it closes; one closed
// early only closes. Every notification is delivered by the frame loop, in a later frame
// than the call that caused it.

#include <cstdint>
#include <string>

#include "platform/callback.h"

namespace platform {

class AdNetwork;
class AdRequest;

struct AdReward {
    std::string type;
    double amount = 0;
};

struct AdError {
    std::string message;
};

class RewardedVideoAd {
public:
    explicit RewardedVideoAd(AdNetwork& network) : network_(network) {}
    RewardedVideoAd(const RewardedVideoAd&) = delete;
    RewardedVideoAd& operator=(const RewardedVideoAd&) = delete;

    Callback<const RewardedVideoAd&, const AdReward&> rewarded;
    Callback<const RewardedVideoAd&> closed;
    Callback<const RewardedVideoAd&, const AdError&> failedToLoad;

    // A new load replaces one under way; the video on the screen, if any, plays on.
    void load(const AdRequest& request, const std::string& unitId);
    bool isLoaded() const { return loaded_; }
    // Asked while not loaded, or while another ad is on the screen, it writes a developer
    // error line and does nothing else.
    void show();
    // Of the latest load; empty before the first.
    const std::string& unitId() const { return unitId_; }

private:
    void end(bool earnsReward);

    AdNetwork& network_;
    std::string unitId_;
    bool loaded_ = false;
    std::uint64_t pendingLoad_ = 0;
};

}  // namespace platform
