// The bounds every reader of outside data shares: nesting is counted outside strings only,
// and a value is cut for a message or for layout where a UTF-8 character begins.

#include "platform/outside_limits.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Nesting {
    const char* name;
    std::string text;
    // The most brackets that may be open at once, with square and curly ones counted together.
    int limit;
    bool refused;
};

class JsonNesting : public ::testing::TestWithParam<Nesting> {};

TEST_P(JsonNesting, CountsOnlyTheBracketsOutsideStrings) {
    const Nesting& c = GetParam();
    // An empty answer means the text keeps to the limit, not that it is valid JSON: "[[[" passes
    // at 3. A fault has to name the limit it was measured against.
    const std::optional<std::string> fault = platform::jsonNestingFault(c.text, c.limit);
    EXPECT_EQ(fault.has_value(), c.refused) << fault.value_or("");
    if (fault) {
        EXPECT_NE(fault->find("deeper than " + std::to_string(c.limit)), std::string::npos)
            << *fault;
    }
}

// AtTheLimit opens [, [, { and [, which makes 4; OnePast opens a fifth. In
// EscapedBackslashEndsTheString the two backslashes are one escaped character, so the quote after
// them closes the string and the brackets that follow count, reaching 3 against a limit of 2.
INSTANTIATE_TEST_SUITE_P(
    Texts, JsonNesting,
    ::testing::Values(Nesting{"AtTheLimit", "[[{\"a\": [1]}]]", 4, false},
                      Nesting{"OnePast", "[[{\"a\": [[1]]}]]", 4, true},
                      Nesting{"SiblingsDoNotAddUp", "[[1], [2], {\"a\": [3]}]", 3, false},
                      Nesting{"BracketsInAString", "[\"[[[[[[{{{{\"]", 1, false},
                      Nesting{"EscapedQuoteInAString", R"(["\"[[[[", 1])", 1, false},
                      Nesting{"EscapedBackslashEndsTheString", R"(["\\", [[1]]])", 2, true},
                      Nesting{"UnclosedIsLeftToTheParser", "[[[", 3, false},
                      Nesting{"StrayClosersDoNotGoNegative", "]]]][[", 2, false},
                      Nesting{"Deep", std::string(100000, '[') + std::string(100000, ']'),
                              platform::kMaxJsonNesting, true}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(Echoed, AShortValueIsWholeAndALongOneIsCutAtACharacterWithAnEllipsis) {
    EXPECT_EQ(platform::echoed("GameController.StartGame"), "GameController.StartGame");
    // Exactly at the cap nothing is cut; one character more costs that character and brings the
    // ellipsis.
    const std::string exactly(platform::kEchoedCharacters, 'x');
    EXPECT_EQ(platform::echoed(exactly), exactly);
    EXPECT_EQ(platform::echoed(exactly + "y"), exactly + "…");
    // Two bytes a character: 200 characters are 400 bytes, and none is cut in two.
    std::string cyrillic;
    for (int i = 0; i < 300; ++i)
        cyrillic += "ж";
    const std::string cut = platform::echoed(cyrillic);
    EXPECT_EQ(cut, cyrillic.substr(0, 2 * platform::kEchoedCharacters) + "…");
    // The size stays bounded for a megabyte of input: 200 characters, three bytes of ellipsis and
    // two quotes, 205 in all.
    EXPECT_EQ(platform::echoedInQuotes(std::string(1 << 20, 'H')).size(),
              platform::kEchoedCharacters + std::string("…").size() + 2);
}

TEST(LaidOutText, AnAuthoredTextIsLaidOutAsItIsWithoutACopy) {
    // Room lent to the function for a text it has to cut. Comparing addresses, not contents, is
    // what proves that an uncut text comes back as the same object.
    std::string shortened;
    const std::string policy(3000, 'p');
    EXPECT_EQ(&platform::laidOutText(policy, shortened), &policy);
    // Longer in bytes than the cap, but not in characters.
    std::string japanese;
    for (std::size_t i = 0; i < platform::kLaidOutCharacters; ++i)
        japanese += "語";
    EXPECT_EQ(&platform::laidOutText(japanese, shortened), &japanese);
    // One character past the cap, so only the "!" is lost. The argument is a temporary, so the
    // result is compared within the same statement.
    EXPECT_EQ(platform::laidOutText(japanese + "!", shortened), japanese + "…");
}

}  // namespace
