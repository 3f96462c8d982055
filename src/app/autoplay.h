#pragma once
// The runner's --autoplay: a stand-in player. It taps whenever its own seven-ray look
// towards the next point is clear, as the computer racers decide; it also starts each race,
// continues from the win window, restarts from the last-chance window without a video and
// closes ads, so that races follow one another. It never answers the privacy window: it
// waits while that is open. A QA and demo aid; the game itself never plays for the player.
// Its style can put a tapper of app/tappers.h in charge of the hops, and have it continue
// from the last-chance window by a video instead of restarting.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "app/tappers.h"
#include "platform/ref.h"

namespace platform {
class Button;
class Component;
class Engine;
}  // namespace platform

namespace starhop {
class Character;
class Point;
}  // namespace starhop

namespace starhop::app {

struct AutoplayStyle {
    TapperChoice tapper;  // the careful look by default
    // Continue once a race by a video watched to its end; the countdown restarts the race
    // when none comes.
    bool continueByVideo = false;
    std::optional<std::uint32_t> seed;  // of the tapper's own draws; none: unseeded
};

class Autoplay {
public:
    explicit Autoplay(platform::Engine& engine, const AutoplayStyle& style = {});
    // At the start of a frame, before input.
    void play();

private:
    // Presses the shown, interactable button bound to the handler, once per button.
    bool pressOnce(std::string_view handler);
    void tapWhenDue();
    bool tapsNow(const Character& racer, bool newPoint, bool lessonWaits);

    platform::Engine& engine_;
    bool continueByVideo_;
    std::variant<std::monostate, RhythmTapper, HumanTapper> tapper_;
    std::vector<platform::Ref<platform::Button>> pressed_;
    std::vector<std::pair<std::string, platform::Ref<platform::Button>>> buttons_;
    std::uint64_t buttonsOfLoad_ = 0;
    platform::Ref<platform::Component> raceOf_;
    platform::Ref<Point> standingOn_;
    std::uint32_t obstacles_ = 0;
};

}  // namespace starhop::app
