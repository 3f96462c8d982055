#pragma once
// The runner's script played at the start of its frames, with the same trace in the
// headless runner, the window and a screenshot, so that a script means the same in all of
// them. Its input goes through the engine's input gate, as a player's does.

#include <cstddef>
#include <vector>

#include "app/script.h"

namespace platform {
class Button;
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
    void press(const ScriptAction& action);
    void toggle(const ScriptAction& action);

    platform::Engine& engine_;
    std::vector<ScriptAction> actions_;
    std::size_t next_ = 0;
};

}  // namespace starhop::app
