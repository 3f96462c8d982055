#pragma once
// The runner's script played at the start of its frames, with the same trace in the
// headless runner, the window and a screenshot, so that a script means the same in all of
// them. It comes in by the player's door: its taps are pointers at points of the screen
// handed to the engine's input gate, a press or a toggle is a tap at the centre of that
// control as it is laid out on the screen, and the ad's close is a tap on the ad's close
// button, so that it can do nothing a player's finger could not.

#include <cstddef>
#include <string_view>
#include <vector>

#include "app/script.h"

namespace platform {
class Button;
class Component;
class Engine;
}  // namespace platform

namespace starhop::app {

class ScriptPlayer {
public:
    ScriptPlayer(platform::Engine& engine, std::vector<ScriptAction> actions)
        : engine_(engine), actions_(std::move(actions)) {}

    // Runs the actions whose time has come; at the start of a frame, before input.
    void runDue();

private:
    void run(const ScriptAction& action);
    platform::Button* findButton(const ScriptAction& action) const;
    void tap();
    void tapAt(platform::Vec2 point);
    void press(const ScriptAction& action);
    void toggle(const ScriptAction& action);
    void closeAd();

    platform::Engine& engine_;
    std::vector<ScriptAction> actions_;
    std::size_t next_ = 0;
};

}  // namespace starhop::app
