#pragma once
// Ad tests: a traced program run whose frame loop delivers a simulated ad network's
// notifications, as the runner's run does.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ad_network.h"
#include "support/test_engine.h"

namespace ad_testing {

struct AdRun {
    platform::AdNetwork network;
    testing_support::TestEngine run;

    explicit AdRun(platform::AdBehaviour behaviour = {}) : network(behaviour) {
        platform::EngineServices services = run.ownServices();
        services.ads = &network;
        run.restart(services);
    }

    platform::AdvertisingService& ads() { return network.advertising(); }
    platform::ReserveService& reserve() { return network.reserve(); }
    void frames(int count) { run.frames(count); }
    std::uint64_t frame() const { return run.engine->clock().frame; }

    // The `ad` trace lines as "service kind what", in order.
    std::vector<std::string> adEvents() const {
        std::vector<std::string> shown;
        for (const auto& line : run.trace.events("ad"))
            shown.push_back(line["service"].get<std::string>() + " " +
                            line["kind"].get<std::string>() + " " +
                            line["what"].get<std::string>());
        return shown;
    }
    std::vector<std::string> errorLines() const {
        std::vector<std::string> lines;
        for (const auto& line : run.trace.events("log"))
            if (line["level"] == "error")
                lines.push_back(line["text"]);
        return lines;
    }
};

// A request as the game builds it, with the personalised-ads choice as its "npa" extra.
inline platform::AdRequest gameRequest(const std::string& npa = "0") {
    return platform::AdRequest::Builder()
        .addTestDevice("2975FD55911EA2CBD390B656A4D2BAD8")
        .addExtra("npa", npa)
        .build();
}

inline platform::AdBehaviour behaviourOf(std::string_view text) {
    const platform::Loaded<platform::AdBehaviour> parsed = platform::parseAdBehaviour(text);
    EXPECT_TRUE(parsed) << text << ": " << parsed.error();
    return parsed ? *parsed : platform::AdBehaviour{};
}

}  // namespace ad_testing
