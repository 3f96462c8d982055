#include "platform/ads/ad_network.h"

namespace platform {

AdNetwork::AdNetwork(AdBehaviour behaviour, std::vector<std::string> reservePlacements)
    : behaviour(behaviour), reserve_(*this, std::move(reservePlacements)) {}

}  // namespace platform
