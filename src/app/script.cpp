/*
 * Turns the text of a script into a list of timed actions, or refuses the whole of it at the first
 * fault found. The text must pass the nesting check and the parser before its elements are looked
 * at. Each element is then checked in turn: its time, its one action key, and last the keys that
 * go with some actions only. Handlers and toggles are looked up through the caller's functions, so
 * an unknown name is refused here and not when its time comes.
 */
#include "app/script.h"

#include <algorithm>
#include <cmath>

#include "platform/outside_limits.h"

namespace starhop::app {

platform::Loaded<std::vector<ScriptAction>> parseScript(std::string_view text,
                                                        const std::string& fileName,
                                                        const ScriptNames& names) {
    // The index counts from 0 in file order, as the sort comes last: a fault in the second action
    // reads "action 1".
    auto fail = [&](std::size_t index, const std::string& why) {
        return platform::Refused{fileName + ": action " + std::to_string(index) + ": " + why};
    };
    // "arg" is copied out of the document, which must not nest deep enough to overflow.
    if (const std::optional<std::string> fault = platform::jsonNestingFault(text))
        return platform::Refused{fileName + ": " + *fault};
    // With false as the last argument a syntax error throws nothing; it gives a discarded value,
    // which the next check turns into a refusal.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded())
        return platform::Refused{fileName + ": not valid JSON"};
    if (!doc.is_array())
        return platform::Refused{fileName + ": expected a JSON array of actions"};
    std::vector<ScriptAction> actions;
    for (std::size_t i = 0; i < doc.size(); ++i) {
        const nlohmann::json& item = doc[i];
        if (!item.is_object())
            return fail(i, "expected an object");
        ScriptAction action;
        if (!item.contains("at") || !item["at"].is_number())
            return fail(i, "\"at\" must be a number of seconds");
        action.at = item["at"].get<double>();
        // 0 is allowed and -0.5 is not. The sort at the end also relies on this check, since a NaN
        // has no place in an order.
        if (!std::isfinite(action.at) || action.at < 0)
            return fail(i, "\"at\" must not be negative");

        // Counts the keys that name an action: {"at": 1} leaves 0 and {"at": 1, "tap": true,
        // "quit": true} leaves 2, and both are refused after the loop.
        int kinds = 0;
        for (const auto& [key, value] : item.items()) {
            // Whether arg, on and index fit depends on the kind of action, which is settled only
            // once the loop has seen every key.
            if (key == "at" || key == "arg" || key == "on" || key == "index")
                continue;
            ++kinds;
            if (key == "tap") {
                // The size is tested before the elements are read. A point such as [-5, 20]
                // passes, because the screen's size is not known here; ScriptPlayer::tapAt turns
                // it away when it is played.
                if (value.is_array() && value.size() == 2 && value[0].is_number() &&
                    value[1].is_number() && std::isfinite(value[0].get<double>()) &&
                    std::isfinite(value[1].get<double>())) {
                    action.kind = ScriptAction::Kind::TapAt;
                    action.point = {value[0].get<float>(), value[1].get<float>()};
                } else if (value == true) {
                    action.kind = ScriptAction::Kind::Tap;
                } else {
                    return fail(i, "\"tap\" takes true or a point [x, y] in screen points");
                }
            } else if (key == "press") {
                if (!value.is_string())
                    return fail(i, "\"press\" takes \"Type.Operation\"");
                action.kind = ScriptAction::Kind::Press;
                action.target = value.get<std::string>();
                if (!names.isHandler(action.target))
                    return fail(i, "unknown handler " + platform::echoedInQuotes(action.target));
                // An arg of null acts like none at all: ScriptPlayer::findButton compares
                // arguments only when arg is not null.
                if (item.contains("arg"))
                    action.arg = item["arg"];
            } else if (key == "toggle") {
                if (!value.is_string())
                    return fail(i, "\"toggle\" takes \"Type.field\"");
                action.kind = ScriptAction::Kind::Toggle;
                action.target = value.get<std::string>();
                if (!names.isToggle(action.target))
                    return fail(i, "unknown toggle " + platform::echoedInQuotes(action.target));
                // "on" has no default because it is the state wanted, not a flip:
                // ScriptPlayer::toggle taps only when the toggle stands otherwise.
                if (!item.contains("on") || !item["on"].is_boolean())
                    return fail(i, "\"toggle\" needs \"on\": true or false");
                action.on = item["on"].get<bool>();
            } else if (key == "key") {
                if (value != "back")
                    return fail(i, "\"key\" knows only \"back\"");
                action.kind = ScriptAction::Kind::Key;
                action.target = "back";
            } else if (key == "ad") {
                if (value != "close")
                    return fail(i, "\"ad\" knows only \"close\"");
                action.kind = ScriptAction::Kind::CloseAd;
            } else if (key == "quit") {
                if (value != true)
                    return fail(i, "\"quit\" takes true");
                action.kind = ScriptAction::Kind::Quit;
            } else {
                return fail(i, "unknown action " + platform::echoedInQuotes(key));
            }
        }
        // Must come before the checks below: kind starts as Tap, so it says nothing until one
        // action key has been seen.
        if (kinds != 1)
            return fail(i, "expected exactly one of tap, press, toggle, key, ad, quit");
        if (item.contains("arg") && action.kind != ScriptAction::Kind::Press)
            return fail(i, "\"arg\" belongs to a press");
        if (item.contains("index")) {
            if (action.kind != ScriptAction::Kind::Press &&
                action.kind != ScriptAction::Kind::Toggle)
                return fail(i, "\"index\" belongs to a press or a toggle");
            // The parser keeps 2 as unsigned, but -1 as signed and 2.0 as floating point, so the
            // last two are refused.
            if (!item["index"].is_number_unsigned())
                return fail(i, "\"index\" takes a whole number from 0");
            action.index = item["index"].get<std::size_t>();
        }
        if (item.contains("on") && action.kind != ScriptAction::Kind::Toggle)
            return fail(i, "\"on\" belongs to a toggle");
        actions.push_back(std::move(action));
    }
    // ScriptPlayer::runDue stops at the first action that is not yet due, so a later one placed
    // ahead would hold back those behind it. Times 2, 1, 1 play as the second, third and first
    // action of the file.
    std::stable_sort(actions.begin(), actions.end(),
                     [](const ScriptAction& a, const ScriptAction& b) { return a.at < b.at; });
    return actions;
}

}  // namespace starhop::app
