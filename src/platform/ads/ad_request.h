#pragma once
// What one load asks of the advertising service: the devices that must be served test ads
// and named extras such as "npa". A request is built afresh for every load and never
// changes afterwards.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class AdRequest {
public:
    class Builder;

    // In the order they were added.
    const std::vector<std::string>& testDevices() const { return testDevices_; }
    std::optional<std::string> extra(std::string_view name) const;
    const std::map<std::string, std::string, std::less<>>& extras() const { return extras_; }

private:
    std::vector<std::string> testDevices_;
    std::map<std::string, std::string, std::less<>> extras_;
};

// The value of the "npa" extra: "1" asks for non-personalised ads, "0" allows personalised
// ones. Both services take the player's choice in this form.
std::string npaExtra(bool personalisedAllowed);

class AdRequest::Builder {
public:
    Builder& addTestDevice(std::string id);
    // A second value for the same name replaces the first.
    Builder& addExtra(std::string name, std::string value);
    AdRequest build() const { return request_; }

private:
    AdRequest request_;
};

}  // namespace platform
