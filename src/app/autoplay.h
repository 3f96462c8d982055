#pragma once
// The runner's --autoplay: a stand-in player. It taps whenever its own seven-ray look
// towards the next point is clear, as the computer racers decide; it also starts each race,
// continues from the win window, restarts from the last-chance window without a video and
// closes ads, so that races follow one another. It never answers the privacy window: it
// waits while that is open. A QA and demo aid; the game itself never plays for the player.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ref.h"

namespace platform {
class Button;
class Component;
class Engine;
}  // namespace platform

namespace starhop::app {

class Autoplay {
public:
    explicit Autoplay(platform::Engine& engine) : engine_(engine) {}
    // At the start of a frame, before input.
    void play();

private:
    // Presses the shown, interactable button bound to the handler, once per button.
    bool pressOnce(std::string_view handler);
    void tapIfClear();

    platform::Engine& engine_;
    std::vector<platform::Ref<platform::Button>> pressed_;
    std::vector<std::pair<std::string, platform::Ref<platform::Button>>> buttons_;
    std::uint64_t buttonsOfLoad_ = 0;
    platform::Ref<platform::Component> raceOf_;
    std::uint32_t obstacles_ = 0;
};

}  // namespace starhop::app
