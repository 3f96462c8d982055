// The quick JSON reader gives exactly nlohmann's document, in every value and its type, for
// every text it takes, and takes no text that nlohmann refuses: a file's refusal and its
// message stay nlohmann's.

#include "platform/json_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/outside_limits.h"
#include "platform/text_file.h"

namespace {

// nlohmann's == holds 1, 1u and 1.0 equal; the scene build reads them apart.
::testing::AssertionResult sameDocument(const nlohmann::json& quick, const nlohmann::json& slow,
                                        const std::string& where = "the document") {
    // Types are settled before any branch, so the branches below can ask only the quick value what
    // it is and know the slow one is the same.
    if (quick.type() != slow.type())
        return ::testing::AssertionFailure()
               << where << " is a " << quick.type_name() << " for the quick reader and a "
               << slow.type_name() << " for nlohmann (" << quick.dump() << ", " << slow.dump()
               << ")";
    if (quick.is_object()) {
        if (quick.size() != slow.size())
            return ::testing::AssertionFailure() << where << " has other keys";
        // With equal sizes, finding each of nlohmann's keys is enough to prove the key sets equal:
        // {"a", "b"} against {"a", "c"} passes the size check and fails on c. The path grows with
        // each level, as in "the document.en.n[2]", so a failure names the value that differs.
        for (auto it = slow.begin(); it != slow.end(); ++it) {
            if (!quick.contains(it.key()))
                return ::testing::AssertionFailure() << where << " lacks " << it.key();
            if (auto same = sameDocument(quick.at(it.key()), *it, where + "." + it.key()); !same)
                return same;
        }
        return ::testing::AssertionSuccess();
    }
    if (quick.is_array()) {
        if (quick.size() != slow.size())
            return ::testing::AssertionFailure() << where << " has another length";
        // The lengths were compared first because operator[] on a const array does not check its
        // index.
        for (std::size_t i = 0; i < slow.size(); ++i)
            if (auto same = sameDocument(quick[i], slow[i], where + "[" + std::to_string(i) + "]");
                !same)
                return same;
        return ::testing::AssertionSuccess();
    }
    // Doubles to the last bit: the dump writes the shortest text that reads back the same.
    if (quick != slow || quick.dump() != slow.dump())
        return ::testing::AssertionFailure()
               << where << " is " << quick.dump() << " where nlohmann reads " << slow.dump();
    // Only scalars get this far. The dump also separates what == does not: 0.0 and -0.0 are equal,
    // but are written "0.0" and "-0.0", which matters for the -1e-400 in the table.
    return ::testing::AssertionSuccess();
}

// Every event as a line, the float's text with it; answers false at event `stopAt`.
class Recorder final : public nlohmann::json_sax<nlohmann::json> {
public:
    // The default is a count that is never reached, so such a recorder runs to the end of the
    // text.
    explicit Recorder(std::size_t stopAt = SIZE_MAX) : stopAt_(stopAt) {}
    std::vector<std::string> events;

    bool null() override { return note("null"); }
    bool boolean(bool value) override { return note(value ? "true" : "false"); }
    bool number_integer(number_integer_t value) override {
        return note("integer " + std::to_string(value));
    }
    bool number_unsigned(number_unsigned_t value) override {
        return note("unsigned " + std::to_string(value));
    }
    // Keeps the value and the source text both, so two readers match only if they agree on the
    // number and on the characters it was read from.
    bool number_float(number_float_t value, const string_t& text) override {
        return note("float " + nlohmann::json(value).dump() + " " + text);
    }
    bool string(string_t& value) override { return note("string " + value); }
    bool binary(binary_t&) override { return note("binary"); }
    // nlohmann's text parser cannot know the size in advance and hands over the largest size_t;
    // the quick reader must hand over the same for the lines to match.
    bool start_object(std::size_t size) override {
        return note("start_object " + std::to_string(size));
    }
    bool key(string_t& name) override { return note("key " + name); }
    bool end_object() override { return note("end_object"); }
    bool start_array(std::size_t size) override {
        return note("start_array " + std::to_string(size));
    }
    bool end_array() override { return note("end_array"); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return note("parse_error");
    }

private:
    // Counts after adding, so the event that is answered with false is itself recorded: with
    // stopAt 1 the list ends up holding one event.
    bool note(std::string event) {
        events.push_back(std::move(event));
        return events.size() != stopAt_;
    }
    std::size_t stopAt_;
};

// Taken means both readers read the text, Malformed that both refuse it, and LeftToNlohmann that
// the text is valid but the quick reader declines it.
enum class Reading { Taken, Malformed, LeftToNlohmann };

struct Text {
    const char* name;
    // A std::string and not a char pointer, because ARawNul carries a zero byte in the middle.
    std::string text;
    Reading reading;
};

class QuickJson : public ::testing::TestWithParam<Text> {};

TEST_P(QuickJson, ReadsAsNlohmannDoesOrLeavesTheText) {
    const Text& c = GetParam();
    const std::optional<nlohmann::json> quick = platform::parseWellFormedJson(c.text);
    // The false turns exceptions off, so a malformed text comes back as a discarded value that the
    // cases below can ask about.
    nlohmann::json slow = nlohmann::json::parse(c.text, nullptr, false);
    switch (c.reading) {
        case Reading::Taken:
            ASSERT_TRUE(quick.has_value());
            ASSERT_FALSE(slow.is_discarded());
            EXPECT_TRUE(sameDocument(*quick, slow));
            break;
        case Reading::Malformed:
            EXPECT_FALSE(quick.has_value()) << (quick ? quick->dump() : "");
            EXPECT_TRUE(slow.is_discarded()) << slow.dump();
            break;
        // The quick reader gives the same empty answer here as for a malformed text; only
        // nlohmann's result tells the two apart, which is why a caller cannot take an empty answer
        // for a refusal.
        case Reading::LeftToNlohmann:
            EXPECT_FALSE(quick.has_value()) << (quick ? quick->dump() : "");
            EXPECT_FALSE(slow.is_discarded());
            break;
    }
}

TEST_P(QuickJson, HandsOverNlohmannsEventsOrNone) {
    const Text& c = GetParam();
    Recorder quick;
    const std::optional<bool> read = platform::readWellFormedJson(c.text, quick);
    if (c.reading != Reading::Taken) {
        EXPECT_FALSE(read.has_value());
        // No event may go out before the whole text is known to be good: "[1, 2,]" fails only at
        // its end, and a reader that reported as it went would already have handed over the
        // array's start and two numbers.
        EXPECT_TRUE(quick.events.empty());
        return;
    }
    Recorder slow;
    ASSERT_TRUE(nlohmann::json::sax_parse(c.text, &slow));
    // The optional says whether the text was taken, the bool inside it what the handler's answers
    // came to.
    EXPECT_EQ(read, std::optional<bool>(true));
    EXPECT_EQ(quick.events, slow.events);
}

// Wherever a handler says stop, the reading stops there, as nlohmann's does.
TEST(QuickJsonEvents, StopWhereAHandlerAnswersFalse) {
    const std::string text =
        R"({"en": {"Language": "English", "n": [1, -2, 0.5, true, null]}, "ru": {}})";
    Recorder all;
    ASSERT_TRUE(nlohmann::json::sax_parse(text, &all));
    // The full run gives 18 events, and each one gets a turn at being the last, from the outer
    // object's start to its end. The count starts at 1 because the recorder compares it after
    // adding an event.
    for (std::size_t stopAt = 1; stopAt <= all.events.size(); ++stopAt) {
        SCOPED_TRACE(stopAt);
        Recorder quick(stopAt);
        Recorder slow(stopAt);
        const bool slowRead = nlohmann::json::sax_parse(text, &slow);
        // A handler that stops gives a present false, not an empty optional: the text was well
        // formed and taken, and only the handler ended the reading.
        EXPECT_EQ(platform::readWellFormedJson(text, quick), std::optional<bool>(slowRead));
        EXPECT_EQ(quick.events, slow.events);
    }
}

// nested(2) is "[[1]]", so depth counts the arrays and not the number inside.
std::string nested(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') + "1" +
           std::string(static_cast<std::size_t>(depth), ']');
}

INSTANTIATE_TEST_SUITE_P(
    Texts, QuickJson,
    ::testing::Values(
        Text{"Scalars", R"([0, 7, -0, -12, 18446744073709551, 0.5, -1.25e-3, 1E+2, 2e5, true,
                           false, null, "", "plain"])",
             Reading::Taken},
        Text{"ATopLevelNumber", " 42 ", Reading::Taken},
        Text{"EighteenDigits", "[999999999999999999, -999999999999999999]", Reading::Taken},
        Text{"NumbersThatRoundAsStrtodDoes",
             "[0.1, 3.14159265358979323846, 1e-310, 1e-400, -1e-400, 2.2250738585072011e-308]",
             Reading::Taken},
        Text{"Escapes", R"(["a\"b\\c\/d\b\f\n\r\t", "\u00e9\u4e2d\u0041\u0000x"])", Reading::Taken},
        Text{"Utf8", "[\"ж中😀\x7f\", {\"ключ\": \"значение\"}]", Reading::Taken},
        Text{"ObjectsAndArrays", R"({"b": [1, {"c": []}], "a": {}, "": [[]]})", Reading::Taken},
        Text{"TheLaterOfTwoKeysWins", R"({"a": 1, "b": 2, "a": [3]})", Reading::Taken},
        Text{"AllTheSpaces", " \t\r\n{ \"a\" :\n[ 1 ,\t2 ] } \n", Reading::Taken},
        Text{"AsDeepAsAllowed", nested(platform::kMaxJsonNesting), Reading::Taken},
        Text{"OneDeeper", nested(platform::kMaxJsonNesting + 1), Reading::LeftToNlohmann},
        Text{"NineteenDigits", "[1000000000000000000]", Reading::LeftToNlohmann},
        Text{"AnEscapedSurrogatePair", R"(["\ud83d\ude00"])", Reading::LeftToNlohmann},
        Text{"AByteOrderMark", "\xEF\xBB\xBF{}", Reading::LeftToNlohmann},
        Text{"Empty", "", Reading::Malformed}, Text{"OnlySpace", " \n", Reading::Malformed},
        Text{"Unclosed", R"({"objects": [)", Reading::Malformed},
        Text{"TrailingComma", "[1, 2,]", Reading::Malformed},
        Text{"MissingColon", R"({"a" 1})", Reading::Malformed},
        Text{"AKeyThatIsNoString", "{a: 1}", Reading::Malformed},
        Text{"TwoValues", "{} {}", Reading::Malformed},
        Text{"AWordCutShort", "[tru]", Reading::Malformed},
        Text{"AWordGoingOn", "[nulls]", Reading::Malformed},
        Text{"LeadingZero", "[01]", Reading::Malformed},
        Text{"APlusSign", "[+1]", Reading::Malformed},
        Text{"NoDigitAfterThePoint", "[1.]", Reading::Malformed},
        Text{"NoDigitBeforeThePoint", "[.5]", Reading::Malformed},
        Text{"AnEmptyExponent", "[1e+]", Reading::Malformed},
        Text{"ALoneMinus", "[-]", Reading::Malformed},
        Text{"ANumberOverflowingADouble", "[1e400]", Reading::Malformed},
        Text{"ARawControlCharacter", "[\"a\tb\"]", Reading::Malformed},
        Text{"ARawNul", std::string("[\"a\0b\"]", 7), Reading::Malformed},
        Text{"AnUnknownEscape", R"(["\x41"])", Reading::Malformed},
        Text{"AShortUnicodeEscape", R"(["\u12"])", Reading::Malformed},
        Text{"ALoneLowSurrogate", R"(["\udc00"])", Reading::Malformed},
        Text{"AnUnclosedString", "[\"abc", Reading::Malformed},
        Text{"AnOverlongSlash", "[\"\xC0\xAF\"]", Reading::Malformed},
        Text{"AnOverlongThreeBytes", "[\"\xE0\x80\xAF\"]", Reading::Malformed},
        Text{"AnEncodedSurrogate", "[\"\xED\xA0\x80\"]", Reading::Malformed},
        Text{"PastTheLastCodePoint", "[\"\xF4\x90\x80\x80\"]", Reading::Malformed},
        Text{"ALoneContinuationByte", "[\"\x80\"]", Reading::Malformed},
        Text{"ACharacterCutAtTheEnd", "[\"\xE4\xB8", Reading::Malformed},
        Text{"ACharacterCutByTheQuote", "[\"\xE4\xB8\"]", Reading::Malformed}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// What the game's start reads most: every file it ships, as nlohmann reads it.
TEST(QuickJsonShipped, TakesEveryShippedJsonFileAsNlohmannReadsIt) {
    // Guards against an empty pass: with a wrong or empty folder the loop would check little or
    // nothing and still succeed.
    bool sawTheRace = false;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(STARHOP_ASSETS_DIR)) {
        if (entry.path().extension() != ".json")
            continue;
        sawTheRace = sawTheRace || entry.path().filename() == "race.json";
        SCOPED_TRACE(entry.path().string());
        const platform::Loaded<std::string> text = platform::readTextFile(entry.path());
        ASSERT_TRUE(text) << text.error();
        const std::optional<nlohmann::json> quick = platform::parseWellFormedJson(*text);
        // Stricter than the table: a shipped file that is valid but left to nlohmann fails here
        // too, so the files have to stay within what the quick reader takes.
        ASSERT_TRUE(quick.has_value());
        EXPECT_TRUE(sameDocument(*quick, nlohmann::json::parse(*text)));
    }
    EXPECT_TRUE(sawTheRace);
}

}  // namespace
