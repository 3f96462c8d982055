#pragma once
// The reserve advertising service: rewarded videos by placement name. Once initialised it
// loads every placement by itself, and again after each video; a show's result comes to
// the handler given with it, in a later frame.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/show_result.h"

namespace platform {

class AdNetwork;

class ReserveService {
public:
    using ResultHandler = std::function<void(ShowResult)>;

    // The placements set up for the game on the service.
    ReserveService(AdNetwork& network, std::vector<std::string> placements);
    ReserveService(const ReserveService&) = delete;
    ReserveService& operator=(const ReserveService&) = delete;

    bool isSupported() const;
    // On a device that does not support the service this writes a developer error line and
    // the service stays uninitialised; a second call changes nothing.
    void initialise(std::string gameId, bool testMode);
    bool isInitialized() const { return initialised_; }
    const std::string& gameId() const { return gameId_; }
    bool testMode() const { return testMode_; }

    bool isReady(std::string_view placement) const;
    // A placement that is unknown or not ready, or a show while another ad is on screen,
    // fails (with a developer error line).
    void show(std::string_view placement, ResultHandler onResult);

private:
    void load(const std::string& placement);
    void fail(ResultHandler onResult);

    AdNetwork& network_;
    std::map<std::string, bool, std::less<>> ready_;  // by placement
    bool initialised_ = false;
    std::string gameId_;
    bool testMode_ = false;
};

}  // namespace platform
