#pragma once
// The advertising identifiers of the game, read from assets/ads.json: per platform build
// the advertising service's application and unit identifiers and the reserve service's
// game identifier, and the devices that are always served test ads.
//
//     {"android": {"applicationId": "pub-<16 digits>~<10 digits>",
//                  "bannerUnitId": "pub-<same 16 digits>/<10 digits>",
//                  "interstitialUnitId": ..., "rewardedUnitId": ...,
//                  "reserveGameId": "<7 digits>"},
//      "ios": {...the same keys...},
//      "testDevices": [six texts of 32 upper-case hexadecimal digits]}

#include <string>
#include <vector>

namespace platform {

class Assets;

struct AdIdentifiers {
    std::string applicationId;
    std::string bannerUnitId;
    std::string interstitialUnitId;
    std::string rewardedUnitId;
    std::string reserveGameId;
};

struct AdConfig {
    AdIdentifiers android;
    AdIdentifiers ios;
    std::vector<std::string> testDevices;
};

// A missing or unreadable file, bad JSON, and a key that is missing, unknown or of the wrong
// shape are refused with a SceneError naming the file and the key, e.g.
//   assets/ads.json: android.bannerUnitId: expected a unit identifier ..., got "x"
AdConfig loadAdConfig(const Assets& assets);

}  // namespace platform
