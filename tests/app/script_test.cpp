// The runner's script: actions in time order, and everything malformed refused before the
// run with the file and the action named.

#include <gtest/gtest.h>

#include "app/script.h"

using starhop::app::parseScript;
using starhop::app::ScriptAction;

namespace {

// Feeds JSON texts to parseScript and checks either the parsed actions or the error text. Each
// parse gets the two predicates in kNames, which accept a single handler name and a single toggle
// name, so another name counts as unknown. One test covers a good script, and a table of malformed
// ones runs through RefusedScripts.
const starhop::app::ScriptNames kNames{
    .isHandler = [](std::string_view name) { return name == "GameController.StartGame"; },
    .isToggle = [](std::string_view name) { return name == "AudioSettings.music"; },
};

TEST(Script, ReadsActionsInTimeOrder) {
    auto parsed = parseScript(R"([
        {"at": 2, "tap": true},
        {"at": 0.5, "press": "GameController.StartGame"},
        {"at": 2, "key": "back"},
        {"at": 1, "toggle": "AudioSettings.music", "on": false},
        {"at": 3, "quit": true}
    ])",
                              "s.json", kNames);
    ASSERT_TRUE(parsed) << parsed.error();
    std::vector<ScriptAction::Kind> kinds;
    for (const auto& a : *parsed)
        kinds.push_back(a.kind);
    using K = ScriptAction::Kind;
    // Actions at the same time keep their order in the text: the times 2, 0.5, 2, 1, 3 come out as
    // 0.5, 1, 2, 2, 3, with the tap still ahead of the key.
    EXPECT_EQ(kinds, (std::vector<K>{K::Press, K::Toggle, K::Tap, K::Key, K::Quit}));
    EXPECT_EQ((*parsed)[1].on, false);
}

struct BadScript {
    const char* text;
    // A fragment the error must contain, so the wording around it is free to change.
    const char* mentions;
};

class RefusedScripts : public testing::TestWithParam<BadScript> {};

TEST_P(RefusedScripts, NameTheFileAndTheFault) {
    auto parsed = parseScript(GetParam().text, "s.json", kNames);
    // Ends the case when the text is accepted, as there is then no error to look into.
    ASSERT_FALSE(parsed);
    EXPECT_NE(parsed.error().find("s.json"), std::string::npos) << parsed.error();
    EXPECT_NE(parsed.error().find(GetParam().mentions), std::string::npos) << parsed.error();
}

// The rows go from the outside in: broken JSON, a top level that is no array, an element that is
// no object, then faults within an action. The rows with a bad index use the known handler, so
// that the index is what gets refused.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedScripts,
    testing::Values(BadScript{"[{\"at\": 1, \"tap\": true}", "not valid JSON"},
                    BadScript{"{\"at\": 1}", "array"}, BadScript{"[3]", "action 0"},
                    BadScript{"[{\"tap\": true}]", "\"at\""},
                    BadScript{"[{\"at\": -1, \"tap\": true}]", "negative"},
                    BadScript{"[{\"at\": 1, \"jump\": true}]", "unknown action \"jump\""},
                    BadScript{"[{\"at\": 1, \"press\": \"Nobody.Nothing\"}]", "unknown handler"},
                    BadScript{"[{\"at\": 1, \"toggle\": \"AudioSettings.music\"}]", "\"on\""},
                    BadScript{"[{\"at\": 1, \"toggle\": \"X.y\", \"on\": true}]", "unknown toggle"},
                    BadScript{"[{\"at\": 1, \"key\": \"enter\"}]", "back"},
                    BadScript{"[{\"at\": 1}]", "exactly one"},
                    BadScript{"[{\"at\": 1, \"tap\": true, \"quit\": true}]", "exactly one"},
                    BadScript{"[{\"at\": 1, \"tap\": true, \"arg\": 2}]", "\"arg\""},
                    BadScript{"[{\"at\": 1, \"tap\": true, \"index\": 1}]", "\"index\""},
                    BadScript{"[{\"at\": 1, \"press\": \"GameController.StartGame\", "
                              "\"index\": -1}]",
                              "whole number"},
                    BadScript{"[{\"at\": 1, \"press\": \"GameController.StartGame\", "
                              "\"index\": 1.5}]",
                              "whole number"}));

}  // namespace
