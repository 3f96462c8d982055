#pragma once
// An interstitial of the advertising service: a full-screen ad between two races. Each
// object carries one ad: once shown it is spent, and the game creates a new one for the
// next. It stays on the screen until the viewer closes it, which the network's close
// countdown may hold off for a few seconds.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/callback.h"

namespace platform {

class AdNetwork;
class AdRequest;

class InterstitialAd : public std::enable_shared_from_this<InterstitialAd> {
public:
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;

    // The ad has left the screen. Delivered by the frame loop, in a later frame.
    Callback<const InterstitialAd&> closed;

    const std::string& unitId() const { return unitId_; }
    // Fills or fails after the network's latency; a failure has no notification.
    void load(const AdRequest& request);
    bool isLoaded() const { return loaded_; }
    // Asked while not loaded, or while another ad is on the screen, it writes a developer
    // error line and does nothing else.
    void show();

private:
    friend class AdvertisingService;
    InterstitialAd(AdNetwork& network, std::string unitId);

    AdNetwork& network_;
    std::string unitId_;
    bool loaded_ = false;
    std::uint64_t pendingLoad_ = 0;
};

}  // namespace platform
