/*
 * Loads the advertising identifiers from ads.json and checks their shape before handing them out.
 * loadAdConfig checks the top-level keys, then passes each platform section to readIdentifiers and
 * the device list to readTestDevices. One FieldContext goes through all these calls, and the step
 * objects in scope tell it which key or element is being read, so a failure names its place. The
 * first failure ends the load, so no partly filled configuration is returned.
 */
#include "platform/ads/ad_config.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "platform/scene/assets.h"
#include "platform/scene/field_codec.h"
#include "platform/scene/scene_error.h"

namespace platform {
namespace {

constexpr std::size_t kPublisherDigits = 16;
constexpr std::size_t kIdentifierDigits = 10;
constexpr std::size_t kReserveGameDigits = 7;
constexpr std::size_t kTestDevices = 6;
constexpr std::size_t kTestDeviceDigits = 32;

bool allDigits(std::string_view text, std::size_t count) {
    // The cast matters because isdigit is undefined for negative values, which bytes outside ASCII
    // can have as plain char.
    return text.size() == count && std::all_of(text.begin(), text.end(), [](char c) {
               return std::isdigit(static_cast<unsigned char>(c));
           });
}

// The publisher part of "pub-<16 digits><separator><10 digits>", or empty when the text
// has another shape.
std::string publisherOf(std::string_view id, char separator) {
    constexpr std::string_view prefix = "pub-";
    // Index of the separator: 4 for the prefix plus 16 digits is 20, so a well-formed identifier
    // is 20 + 1 + 10 = 31 characters long.
    const std::size_t split = prefix.size() + kPublisherDigits;
    // The length is compared first, which keeps the index and both substr calls below inside the
    // text.
    if (id.size() != split + 1 + kIdentifierDigits || !id.starts_with(prefix) ||
        id[split] != separator ||
        !allDigits(id.substr(prefix.size(), kPublisherDigits), kPublisherDigits) ||
        !allDigits(id.substr(split + 1), kIdentifierDigits))
        return {};
    // The result keeps its "pub-" prefix, so owners can be compared and quoted as they are.
    return std::string(id.substr(0, split));
}

// Lower-case letters are refused, so a device has a single accepted spelling and the duplicate
// check can compare plain text.
bool isTestDevice(std::string_view id) {
    return id.size() == kTestDeviceDigits && std::all_of(id.begin(), id.end(), [](char c) {
               return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F');
           });
}

AdIdentifiers readIdentifiers(const nlohmann::json& build, FieldContext& at) {
    requireKeys(
        build,
        {"applicationId", "bannerUnitId", "interstitialUnitId", "rewardedUnitId", "reserveGameId"},
        at, "an object of identifiers");
    AdIdentifiers ids;
    std::string publisher;
    {
        // The application identifier is read before the units because its publisher is what each
        // of them is compared with.
        auto step = at.member("applicationId");
        ids.applicationId = readText(build, "applicationId", at);
        publisher = publisherOf(ids.applicationId, '~');
        if (publisher.empty())
            at.fail(expected("an application identifier pub-<16 digits>~<10 digits>",
                             ids.applicationId));
    }
    // Every unit is issued under the application's publisher account.
    auto unit = [&](std::string_view key, std::string& out) {
        auto step = at.member(key);
        out = readText(build, key, at);
        const std::string owner = publisherOf(out, '/');
        // Shape is checked before ownership, so a malformed unit is reported as such and not as
        // belonging to an empty publisher.
        if (owner.empty())
            at.fail(expected("a unit identifier pub-<16 digits>/<10 digits>", out));
        if (owner != publisher)
            at.fail("the unit belongs to " + platform::quoted(owner) +
                    ", not to the application's " + platform::quoted(publisher));
    };
    unit("bannerUnitId", ids.bannerUnitId);
    unit("interstitialUnitId", ids.interstitialUnitId);
    unit("rewardedUnitId", ids.rewardedUnitId);
    {
        auto step = at.member("reserveGameId");
        ids.reserveGameId = readText(build, "reserveGameId", at);
        // The identifier stays text, so leading zeros count as digits and are kept.
        if (!allDigits(ids.reserveGameId, kReserveGameDigits))
            at.fail(expected("a game identifier of seven digits", ids.reserveGameId));
    }
    return ids;
}

std::vector<std::string> readTestDevices(const nlohmann::json& list, FieldContext& at) {
    if (!list.is_array() || list.size() != kTestDevices)
        at.fail(expected("an array of six test devices", list));
    std::vector<std::string> devices;
    for (std::size_t i = 0; i < list.size(); ++i) {
        auto step = at.element(i);
        const nlohmann::json& id = list[i];
        // The type test comes first because get would throw the JSON library's own exception for a
        // number, without the element's place.
        if (!id.is_string() || !isTestDevice(id.get<std::string>()))
            at.fail(expected("32 upper-case hexadecimal digits", id));
        // Only entries already accepted are searched, so the later of two equal devices is the one
        // reported.
        if (std::find(devices.begin(), devices.end(), id.get<std::string>()) != devices.end())
            at.fail("the test device " + platform::quoted(id.get<std::string>()) +
                    " is listed twice");
        devices.push_back(id.get<std::string>());
    }
    return devices;
}

}  // namespace

AdConfig loadAdConfig(const Assets& assets) {
    const std::string file = "ads.json";
    const std::string shown = assets.displayName(file);
    const nlohmann::json root = *assets.readJson(file, false);
    FieldContext at(shown + ": ");
    requireKeys(root, {"android", "ios", "testDevices"}, at, "an object");
    AdConfig config;
    {
        // The braces end this step before the next section begins; otherwise errors in "ios" would
        // be reported beneath "android".
        auto step = at.member("android");
        config.android = readIdentifiers(root.at("android"), at);
    }
    {
        auto step = at.member("ios");
        config.ios = readIdentifiers(root.at("ios"), at);
    }
    {
        auto step = at.member("testDevices");
        config.testDevices = readTestDevices(root.at("testDevices"), at);
    }
    return config;
}

}  // namespace platform
