// The runner's text for the ad network's behaviour: any subset of the kinds, comma
// separated; anything else refused with a message that names it.

#include "platform/ads/ad_behaviour.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

using platform::AdBehaviour;
using platform::InterstitialFill;
using platform::parseAdBehaviour;
using platform::ReserveOutcome;
using platform::RewardedOutcome;

namespace {

// Feeds texts to parseAdBehaviour and checks both sides of its answer: the behaviour when the text
// is good, the error message when it is not. GoodText and BadText are rows of tables, and the
// loops over them put the row's text into a failure. The last test goes the other way and builds
// its inputs from the parser's own usage text, so a value offered there but refused by the parser
// fails.
struct GoodText {
    const char* text;
    InterstitialFill interstitial;
    RewardedOutcome rewarded;
    ReserveOutcome reserve;
};

// A row is a full expected result: a kind the text does not name is compared with its default,
// Ready or Complete. So "rewarded=close" must also leave interstitial at Ready and reserve at
// Complete. An empty text is good and changes nothing.
TEST(AdBehaviourText, SetsTheKindsItNamesAndLeavesTheOthers) {
    const GoodText cases[] = {
        {"", InterstitialFill::Ready, RewardedOutcome::Complete, ReserveOutcome::Complete},
        {"interstitial=none", InterstitialFill::None, RewardedOutcome::Complete,
         ReserveOutcome::Complete},
        {"rewarded=close", InterstitialFill::Ready, RewardedOutcome::Close,
         ReserveOutcome::Complete},
        {"rewarded=fail", InterstitialFill::Ready, RewardedOutcome::Fail, ReserveOutcome::Complete},
        {"rewarded=none", InterstitialFill::Ready, RewardedOutcome::None, ReserveOutcome::Complete},
        {"reserve=skip", InterstitialFill::Ready, RewardedOutcome::Complete, ReserveOutcome::Skip},
        {"reserve=fail,rewarded=complete", InterstitialFill::Ready, RewardedOutcome::Complete,
         ReserveOutcome::Fail},
        {"interstitial=ready,rewarded=none,reserve=none", InterstitialFill::Ready,
         RewardedOutcome::None, ReserveOutcome::None},
    };
    for (const GoodText& c : cases) {
        SCOPED_TRACE(c.text);
        platform::Loaded<AdBehaviour> parsed = parseAdBehaviour(c.text);
        // Fatal, because the lines below read through parsed, which holds a behaviour only after a
        // good parse.
        ASSERT_TRUE(parsed) << parsed.error();
        EXPECT_EQ(parsed->interstitial, c.interstitial);
        EXPECT_EQ(parsed->rewarded, c.rewarded);
        EXPECT_EQ(parsed->reserve, c.reserve);
    }
}

TEST(AdBehaviourText, SetsTheInterstitialsCloseCountdownInSeconds) {
    EXPECT_EQ(AdBehaviour{}.interstitialCloseSeconds, 0) << "closable at once unless asked";
    const std::pair<const char*, double> cases[] = {
        {"interstitialclose=3", 3},
        {"interstitialclose=0", 0},
        {"rewarded=close,interstitialclose=2.5", 2.5},
    };
    for (const auto& [text, seconds] : cases) {
        platform::Loaded<AdBehaviour> parsed = parseAdBehaviour(text);
        ASSERT_TRUE(parsed) << text << ": " << parsed.error();
        // 3, 0 and 2.5 are exact in binary, so plain equality is enough.
        EXPECT_EQ(parsed->interstitialCloseSeconds, seconds) << text;
    }
}

TEST(AdBehaviourText, StartsFromTheBaseItIsGiven) {
    AdBehaviour base;
    // The text below names neither reserve nor loadSeconds, so both must come through from the
    // base, while rewarded is named and must change.
    base.reserve = ReserveOutcome::None;
    base.loadSeconds = 3;
    platform::Loaded<AdBehaviour> parsed = parseAdBehaviour("rewarded=fail", base);
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(parsed->reserve, ReserveOutcome::None);
    EXPECT_EQ(parsed->rewarded, RewardedOutcome::Fail);
    EXPECT_EQ(parsed->loadSeconds, 3);

    // A refused text gives no behaviour at all, even after good items.
    parsed = parseAdBehaviour("rewarded=fail,banner=none", base);
    EXPECT_FALSE(parsed);
    EXPECT_NE(parsed.error(), "");
}

struct BadText {
    const char* text;
    const char* error;
};

// Messages are compared whole, so a new kind or value in an "expected" list means changing the
// rows here. Names are case-sensitive, and a value that suits one kind can be wrong for another:
// "close" belongs to rewarded, "skip" to reserve. An empty item is refused wherever it stands,
// first, last or between two commas, although a wholly empty text is good.
TEST(AdBehaviourText, RefusesWhatItCannotUseWithAMessageNamingIt) {
    const BadText cases[] = {
        {"banner=ready",
         R"("banner=ready": unknown ad kind "banner" (expected interstitial, rewarded, reserve or interstitialclose))"},
        {"rewarded=skip",
         R"("rewarded=skip": unknown value "skip" for rewarded (expected complete, close, fail or none))"},
        {"interstitial=complete",
         R"("interstitial=complete": unknown value "complete" for interstitial (expected ready or none))"},
        {"reserve=close",
         R"("reserve=close": unknown value "close" for reserve (expected complete, skip, fail or none))"},
        {"reserve=",
         R"("reserve=": unknown value "" for reserve (expected complete, skip, fail or none))"},
        {"rewarded", R"("rewarded": expected KIND=VALUE, e.g. rewarded=close)"},
        {"Rewarded=fail",
         R"("Rewarded=fail": unknown ad kind "Rewarded" (expected interstitial, rewarded, reserve or interstitialclose))"},
        {"rewarded=fail,rewarded=close", R"("rewarded" is given twice)"},
        {"interstitialclose=2,interstitialclose=3", R"("interstitialclose" is given twice)"},
        {"interstitialclose=-1",
         R"("interstitialclose=-1": expected a number of seconds from 0 up, e.g. interstitialclose=3)"},
        {"interstitialclose=soon",
         R"("interstitialclose=soon": expected a number of seconds from 0 up, e.g. interstitialclose=3)"},
        {"interstitialclose=3s",
         R"("interstitialclose=3s": expected a number of seconds from 0 up, e.g. interstitialclose=3)"},
        {"interstitialclose=",
         R"("interstitialclose=": expected a number of seconds from 0 up, e.g. interstitialclose=3)"},
        {"interstitialclose=inf",
         R"("interstitialclose=inf": expected a number of seconds from 0 up, e.g. interstitialclose=3)"},
        {"rewarded=fail,",
         R"(an empty item in "rewarded=fail," (items are KIND=VALUE, separated by single commas))"},
        {",reserve=skip",
         R"(an empty item in ",reserve=skip" (items are KIND=VALUE, separated by single commas))"},
        {"rewarded=fail,,reserve=skip",
         R"(an empty item in "rewarded=fail,,reserve=skip" (items are KIND=VALUE, separated by single commas))"},
    };
    // A good parse has an empty error, so a text accepted by mistake fails the comparison too.
    for (const BadText& c : cases)
        EXPECT_EQ(parseAdBehaviour(c.text).error(), c.error) << c.text;
}

TEST(AdBehaviourText, TheSyntaxTextIsAcceptedValueByValue) {
    // Every value the usage text offers is one the parser takes.
    std::string syntax(platform::kAdBehaviourSyntax);
    std::size_t start = 0;
    while (start < syntax.size()) {
        // For the last item find gives npos; npos - start is still at least the length that is
        // left, and substr cuts the count at the end of the text.
        std::size_t comma = syntax.find(',', start);
        std::string item = syntax.substr(start, comma - start);
        std::string kind = item.substr(0, item.find('='));
        std::string values = item.substr(item.find('=') + 1);
        std::size_t from = 0;
        // The test is <= so that an empty value, after the "=" or after a closing bar, is still
        // tried. For "a|b", from 0 takes "a" up to the bar at 1, then from 2 takes "b", where no
        // bar is found and the loop ends.
        while (from <= values.size()) {
            std::size_t bar = values.find('|', from);
            std::string value = values.substr(from, bar - from);
            // A placeholder in capitals stands for a number.
            if (value == "SECONDS")
                value = "1.5";
            EXPECT_EQ(parseAdBehaviour(kind + "=" + value).error(), "") << kind << "=" << value;
            if (bar == std::string::npos)
                break;
            from = bar + 1;
        }
        // Without this break npos + 1 would wrap to 0 and the walk would begin again at the first
        // item.
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
}

}  // namespace
