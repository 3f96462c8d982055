#pragma once
// The reserve advertising service: rewarded videos by placement name. Once initialised it
// loads every placement by itself, and again after each video; a show's result comes to
// the handler given with it, in a later frame. Like the reserve networks' own consent
// setting, the game tells it whether the player allows personalised ads; each load asks
// for non-personalised ads unless the answer, read at that load, allows them.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/show_result.h"

namespace platform {

class AdNetwork;

// One load of a placement, as the service asked for it.
struct ReserveLoad {
    std::string placement;
    bool personalised = false;
};

class ReserveService {
public:
    using ResultHandler = std::function<void(ShowResult)>;
    using Consent = std::function<bool()>;

    // The placements set up for the game on the service.
    ReserveService(AdNetwork& network, std::vector<std::string> placements);
    ReserveService(const ReserveService&) = delete;
    ReserveService& operator=(const ReserveService&) = delete;

    bool isSupported() const;
    // Where each later load reads whether personalised ads are allowed; given before
    // initialise, which loads at once. None: never personalised.
    void takeConsentFrom(Consent personalisedAllowed);
    // On a device that does not support the service this writes a developer error line and
    // the service stays uninitialised; a second call changes nothing.
    void initialise(std::string gameId, bool testMode);
    bool isInitialized() const { return initialised_; }
    const std::string& gameId() const { return gameId_; }
    bool testMode() const { return testMode_; }

    bool isReady(std::string_view placement) const;
    // The newest loads, oldest first.
    const std::vector<ReserveLoad>& loads() const { return loads_; }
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
    Consent consent_;
    std::vector<ReserveLoad> loads_;
};

}  // namespace platform
