/*
 * Sets up the network, giving its reserve service the network itself and the placements.
 */
#include "platform/ads/ad_network.h"

namespace platform {

AdNetwork::AdNetwork(AdBehaviour initialBehaviour, std::vector<std::string> reservePlacements)
    : behaviour(initialBehaviour), reserve_(*this, std::move(reservePlacements)) {}

}  // namespace platform
