/*
 * Fills an ad request through chained builder calls and looks its extras up by name.
 */
#include "platform/ads/ad_request.h"

namespace platform {

AdRequest::Builder& AdRequest::Builder::addTestDevice(std::string id) {
    request_.testDevices_.push_back(std::move(id));
    return *this;
}

AdRequest::Builder& AdRequest::Builder::addExtra(std::string name, std::string value) {
    request_.extras_.insert_or_assign(std::move(name), std::move(value));
    return *this;
}

std::optional<std::string> AdRequest::extra(std::string_view name) const {
    // The map's transparent std::less<> lets find compare a string_view directly, without building
    // a std::string.
    auto it = extras_.find(name);
    if (it == extras_.end())
        return std::nullopt;
    return it->second;
}

std::string npaExtra(bool personalisedAllowed) {
    return personalisedAllowed ? "0" : "1";
}

}  // namespace platform
