#pragma once
// The runner's script: a JSON array of timed actions that stand in for a player.

#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/loaded.h"
#include "platform/math.h"

namespace starhop::app {

struct ScriptAction {
    // Tap: the tap key on the race; TapAt: a finger at a point of the screen.
    enum class Kind { Tap, TapAt, Press, Toggle, Key, Quit, CloseAd };
    double at = 0;  // seconds of real time since the start
    Kind kind = Kind::Tap;
    platform::Vec2 point{};  // where TapAt taps, in screen points from the top left
    std::string target;      // the handler of a press, the field of a toggle, the key's name
    nlohmann::json arg;      // a press's argument, if any
    // A choice among the buttons bound alike (the cells of a list) or the toggles held in
    // the same field: the index-th of them in scene order, shown or not.
    std::optional<std::size_t> index;
    bool on = false;  // what a toggle is to be
};

struct ScriptNames {
    std::function<bool(std::string_view)> isHandler;  // "Type.Operation"
    std::function<bool(std::string_view)> isToggle;   // "Type.field"
};

// The actions in the order of "at", ties in file order. Refused, naming the file and the
// action, for anything that is not a list of actions known to the game.
platform::Loaded<std::vector<ScriptAction>> parseScript(std::string_view text,
                                                        const std::string& fileName,
                                                        const ScriptNames& names);

}  // namespace starhop::app
