// The text table: texts by language and key from the locales file, and the empty text,
// never the key, for whatever the table lacks; every fault of the file ends the reading
// with one error line and keeps the texts read before it; right-to-left texts reversed.

#include "localization/localizator.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "localization/locales_fixture.h"
#include "services/video_ads.h"
#include "support/test_engine.h"

namespace {

using starhop::Localizator;

// Each test hands a locales file to ReadAtProgramStart, looks texts up through GetTextValue, and
// then searches the engine's log trace, because a failed lookup returns only an empty string and
// the reason for it appears in the log. The fixture holds both the file and the engine whose trace
// is searched. Two parameterised suites extend it, one for faulty contents and one for paths that
// hold something other than a regular file. Reversal is checked directly on Reverse and again
// through lookups in right-to-left languages. A test must put its file in place before its first
// read or lookup, since a later read in the same run does not replace the table.
class TextTable : public ::testing::Test {
protected:
    // Writes the file and passes on the path that write returns, so one call both creates the file
    // and fills the table.
    void read(const std::string& text) const {
        Localizator::ReadAtProgramStart(locales.write(text));
    }
    // Filters the run's whole log so far and keeps the trace's order, so the newest line is at the
    // back. Tests on info lines therefore count from the end, where unrelated earlier lines cannot
    // shift the result.
    std::vector<std::string> lines(const std::string& level) const {
        std::vector<std::string> found;
        for (const auto& line : run.trace.events("log"))
            if (line["level"] == level)
                found.push_back(line["text"]);
        return found;
    }
    std::vector<std::string> errors() const { return lines("error"); }

    // Declared before the engine, so it is constructed first and destroyed last: the locales file
    // object exists for the engine's whole life.
    testing_support::LocalesFile locales;
    testing_support::TestEngine run;
};

TEST_F(TextTable, GivesTheTextOfTheActiveLanguageAndEmptyTextForAMissingKeyOrLanguage) {
    read(R"({"en": {"hi": "Hello", "bye": "Bye"},
             "ru": {"hi": "Привет"}})");
    EXPECT_EQ(Localizator::GetTextValue("hi"), "Hello");
    EXPECT_EQ(Localizator::GetTextValue("hi", "ru"), "Привет");
    // Only lookups without a language argument follow this setting; an explicit second argument
    // overrides it, as the "de" and "en" lookups below show.
    Localizator::activeLanguage = std::string("ru");
    EXPECT_EQ(Localizator::GetTextValue("hi"), "Привет");
    EXPECT_EQ(Localizator::GetTextValue("bye"), "") << "never the English text";
    EXPECT_EQ(Localizator::GetTextValue("hi", "de"), "");
    // An empty key gets no special treatment: it is reported like any other key that the language
    // lacks.
    EXPECT_EQ(Localizator::GetTextValue("", "en"), "");
    EXPECT_TRUE(errors().empty());
    // The three failed lookups each leave an info line, in the order they were made: "bye" in
    // "ru", "hi" in "de", then the empty key in "en". None of them counts as an error.
    const std::vector<std::string> info = lines("info");
    // Must be an ASSERT: with fewer than three lines the unsigned size() - 3 below would wrap
    // around and index far outside the vector.
    ASSERT_GE(info.size(), 3u);
    EXPECT_EQ(info[info.size() - 3], "localization: no text for \"bye\" in \"ru\"");
    EXPECT_EQ(info[info.size() - 2], "localization: no language \"de\" for the text \"hi\"");
    EXPECT_EQ(info.back(), "localization: no text for \"\" in \"en\"");
}

// The second file gives the same key another text, so "Hello" can only come from the first read.
TEST_F(TextTable, IsReadOncePerRun) {
    read(R"({"en": {"hi": "Hello"}})");
    read(R"({"en": {"hi": "Hi again"}})");
    EXPECT_EQ(Localizator::GetTextValue("hi"), "Hello");
}

// The later object replaces the earlier one as a whole instead of merging with it: "bye" stood
// only in the first "en" and is gone. The language also takes the place of its later mention, so
// "ru" now comes before "en" in the list. The duplicate is logged as an error, yet the later texts
// are still taken in.
TEST_F(TextTable, ALanguageNamedTwiceTakesItsLaterTextsAndSaysSo) {
    read(R"({"en": {"Language": "English", "bye": "Bye"}, "ru": {"Language": "Русский"},
             "en": {"Language": "Inglés"}})");
    EXPECT_EQ(Localizator::GetTextValue("Language"), "Inglés");
    EXPECT_EQ(Localizator::GetTextValue("bye"), "");
    EXPECT_EQ(Localizator::GetLanguages(), (std::vector<std::string>{"РУССКИЙ", "INGLÉS"}));
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("\"en\" appears twice"), std::string::npos) << errors()[0];
}

struct BadFile {
    const char* name;
    std::string text;  // none at all: the file is missing
    // Needed beside the text because an absent file and an empty one both have "" there, but must
    // give different error lines.
    bool missing;
    std::vector<std::pair<std::string, std::string>> kept;  // "lang.key" and its text
    // Lists texts at or after the fault, including well-formed ones that the reading no longer
    // reaches.
    std::vector<std::string> lost;                          // "lang.key"
    const char* error;                                      // a part of the one error line
};

// Builds a balanced list of lists: nested(3) gives "[[[]]]". At 200000 levels, code that recursed
// once per bracket could exhaust the stack.
std::string nested(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

class BadLocalesFile : public TextTable, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadLocalesFile, EndsTheReadingWithOneErrorLineAndKeepsTheTextsBeforeTheFault) {
    const BadFile& bad = GetParam();
    // Passes the path without writing anything there; read() would create the file and turn this
    // into the empty case.
    if (bad.missing)
        Localizator::ReadAtProgramStart(locales.path());
    else
        read(bad.text);
    // Splits at the first dot, so "en.hi" becomes language "en" and key "hi". The language is
    // always passed explicitly, which keeps the result independent of the active language.
    auto lookUp = [](const std::string& where) {
        const auto dot = where.find('.');
        return Localizator::GetTextValue(where.substr(dot + 1), where.substr(0, dot));
    };
    for (const auto& [where, text] : bad.kept)
        EXPECT_EQ(lookUp(where), text) << where;
    for (const std::string& where : bad.lost)
        EXPECT_EQ(lookUp(where), "") << where;
    // Still one after all the lookups above, because a lookup that finds nothing logs at info
    // level and adds no error.
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find(locales.path().string()), std::string::npos)
        << "names the file: " << errors()[0];
    EXPECT_NE(errors()[0].find(bad.error), std::string::npos) << errors()[0];
}

// Reading proceeds text by text, so the position of the fault decides what survives. In
// "Truncated" the value of "bye" has no closing quote, so "en.hi" is the last complete text and
// the error names it. In "LanguageNotAnObject" the fault lies at "ru", and the sound "de" after it
// is lost too. "TrailingGarbage" keeps its text although the fault follows the closing brace. The
// deeply nested cases expect the ordinary wrong-type error, even where the brackets are never
// closed. The last argument turns each name into the test's suffix, so names must be unique and
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Faults, BadLocalesFile,
    ::testing::Values(
        BadFile{"Missing", "", true, {}, {"en.hi"}, "locales.json is missing"},
        BadFile{"Empty", "", false, {}, {"en.hi"}, "locales.json is empty"},
        BadFile{"OnlyBlanks", " \n\t\n", false, {}, {"en.hi"}, "locales.json is empty"},
        BadFile{"Truncated",
                R"({"en": {"hi": "Hello", "bye": "By)",
                false,
                {{"en.hi", "Hello"}},
                {"en.bye"},
                "not valid JSON after the text \"en.hi\""},
        BadFile{"TruncatedBetweenLanguages",
                R"({"en": {"hi": "Hello"}, "ru": {"hi": "Привет"},)",
                false,
                {{"en.hi", "Hello"}, {"ru.hi", "Привет"}},
                {},
                "not valid JSON after the text \"ru.hi\""},
        BadFile{"NotJson", "Hello = Hello", false, {}, {"en.hi"}, "not valid JSON before any text"},
        BadFile{"TrailingGarbage",
                R"({"en": {"hi": "Hello"}} and more)",
                false,
                {{"en.hi", "Hello"}},
                {},
                "not valid JSON after the text \"en.hi\""},
        BadFile{"NotUtf8",
                "{\"en\": {\"hi\": \"Hello\", \"bye\": \"B\xff\"}}",
                false,
                {{"en.hi", "Hello"}},
                {"en.bye"},
                "not valid JSON after the text \"en.hi\""},
        BadFile{"TopLevelNotAnObject",
                R"([{"en": {"hi": "Hello"}}])",
                false,
                {},
                {"en.hi"},
                "expected an object of languages, got a list"},
        BadFile{"TopLevelAText",
                R"("Hello")",
                false,
                {},
                {"en.hi"},
                "expected an object of languages, got a text"},
        BadFile{"LanguageNotAnObject",
                R"({"en": {"hi": "Hello"}, "ru": "Привет", "de": {"hi": "Hallo"}})",
                false,
                {{"en.hi", "Hello"}},
                {"ru.hi", "de.hi"},
                "\"ru\": expected an object of texts, got a text"},
        BadFile{"LanguageAList",
                R"({"en": ["Hello"]})",
                false,
                {},
                {"en.hi"},
                "\"en\": expected an object of texts, got a list"},
        BadFile{"TextANumber",
                R"({"en": {"hi": "Hello", "count": 3, "bye": "Bye"}})",
                false,
                {{"en.hi", "Hello"}},
                {"en.bye", "en.count"},
                "\"en.count\": expected a text, got a number"},
        BadFile{"TextNull",
                R"({"en": {"hi": "Hello", "bye": null}})",
                false,
                {{"en.hi", "Hello"}},
                {"en.bye"},
                "\"en.bye\": expected a text, got null"},
        BadFile{"TextAnObject",
                R"({"en": {"hi": "Hello", "menu": {"start": "Start"}, "bye": "Bye"}})",
                false,
                {{"en.hi", "Hello"}},
                {"en.menu", "en.bye"},
                "\"en.menu\": expected a text, got an object"},
        BadFile{"DeepNestingInAText",
                R"({"en": {"hi": "Hello"}, "ru": {"hi": )" + nested(200000) + "}}",
                false,
                {{"en.hi", "Hello"}},
                {"ru.hi"},
                "\"ru.hi\": expected a text, got a list"},
        BadFile{"DeepNestingAtTheTop",
                nested(200000),
                false,
                {},
                {"en.hi"},
                "expected an object of languages, got a list"},
        BadFile{"DeepNestingUnclosed",
                R"({"en": {"hi": "Hello", "deep": )" + std::string(200000, '['),
                false,
                {{"en.hi", "Hello"}},
                {"en.deep"},
                "\"en.deep\": expected a text, got a list"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Something other than a readable file where the locales file should be: the table stays
// empty, one error line says why, and the run goes on.
struct NoFile {
    const char* name;
    // Puts the obstruction at the given path. A plain function pointer suffices because the
    // lambdas capture nothing, and the void return is what lets one of them use ASSERT_EQ, which
    // returns from the enclosing function on failure.
    void (*put)(const std::filesystem::path& at);
    // The text expected in the parentheses of the error line.
    const char* why;
};

class LocalesPathHoldsNoFile : public TextTable, public ::testing::WithParamInterface<NoFile> {};

TEST_P(LocalesPathHoldsNoFile, LeavesTheTableEmptyAndSaysWhy) {
    // Has to run before the read, which examines whatever stands at the path at that moment.
    GetParam().put(locales.path());
    Localizator::ReadAtProgramStart(locales.path());
    EXPECT_EQ(Localizator::GetTextValue("hi", "en"), "");
    ASSERT_EQ(errors().size(), 1u);
    // Matches path, reason and consequence as one piece, for example the path followed by " is
    // missing or cannot be read (not a regular file); every text is empty".
    EXPECT_NE(errors()[0].find(locales.path().string() + " is missing or cannot be read (" +
                               GetParam().why + "); every text is empty"),
              std::string::npos)
        << errors()[0];
}

INSTANTIATE_TEST_SUITE_P(
    Places, LocalesPathHoldsNoFile,
    ::testing::Values(
        NoFile{"ADirectory",
               [](const std::filesystem::path& at) { std::filesystem::create_directory(at); },
               "not a regular file"},
        // Opening a pipe for reading would wait for a writer that never comes.
        NoFile{"APipe",
               [](const std::filesystem::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); },
               "not a regular file"},
        NoFile{"ADanglingLink",
               [](const std::filesystem::path& at) {
                   // Nothing creates "gone.json", so the link itself exists but leads nowhere, and
                   // the expected reason is the same as for no file at all.
                   std::filesystem::create_symlink(at.parent_path() / "gone.json", at);
               },
               "missing"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(TextTable, AFileItMayNotReadLeavesTheTableEmptyAndSaysWhy) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file, whatever its mode";
    locales.write(R"({"en": {"hi": "Hello"}})");
    // Permissions are taken away only after the file is written. The path then holds a regular
    // file, so the failure comes from opening it and not from the check of what kind of file it
    // is.
    std::filesystem::permissions(locales.path(), std::filesystem::perms::none);
    Localizator::ReadAtProgramStart(locales.path());
    EXPECT_EQ(Localizator::GetTextValue("hi", "en"), "");
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("cannot be opened: Permission denied"), std::string::npos)
        << errors()[0];
}

struct Reversal {
    const char* name;
    std::string text;
    std::string reversed;
};

class RightToLeft : public ::testing::TestWithParam<Reversal> {};

// Calls Reverse directly, without a table, an engine or a language.
TEST_P(RightToLeft, ReversesTheUtf16CodeUnits) {
    EXPECT_EQ(Localizator::Reverse(GetParam().text), GetParam().reversed);
}

// Reversal works on UTF-16 units, not on characters. "a😀b" is a, D83D, DE00, b and becomes b,
// DE00, D83D, a, where neither half has its partner in the right order. "😀😁" is D83D, DE00, D83D,
// DE01 and becomes DE01, D83D, DE00, D83D, whose middle two form 😀 while the outer ones stand
// alone. Digits are turned round along with the letters, so "12" in the Hebrew text comes out as
// "21".
INSTANTIATE_TEST_SUITE_P(
    Texts, RightToLeft,
    ::testing::Values(Reversal{"Empty", "", ""}, Reversal{"OneCharacter", "a", "a"},
                      Reversal{"Three", "abc", "cba"},
                      Reversal{"FiveKeepTheMiddle", "ab-de", "ed-ba"},
                      Reversal{"Even", "abcd", "dcba"}, Reversal{"Arabic", "مرحبا", "ابحرم"},
                      Reversal{"Hebrew", "שלום 12", "21 םולש"},
                      // The pair's halves swap, and a low half before a high one is no
                      // character: each shows as U+FFFD.
                      Reversal{"BeyondTheFirstPlane", "a😀b", "b\uFFFD\uFFFDa"},
                      // The inner halves of two neighbours meet as a pair again.
                      Reversal{"TwoBeyondTheFirstPlane", "😀😁", "\uFFFD😀\uFFFD"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Latin letters show that the language code alone decides on the reversal, not the script of the
// text: the same "abc" comes back turned for "ar" and unchanged for "ru" and "en".
TEST_F(TextTable, RightToLeftLanguagesGetTheirTextsReversed) {
    read(R"({"en": {"k": "abc"}, "ar": {"k": "abc"}, "fa": {"k": "abcde"}, "iw": {"k": "ab"},
             "ru": {"k": "abc"}})");
    EXPECT_EQ(Localizator::GetTextValue("k", "ar"), "cba");
    EXPECT_EQ(Localizator::GetTextValue("k", "fa"), "edcba");
    EXPECT_EQ(Localizator::GetTextValue("k", "iw"), "ba");
    EXPECT_EQ(Localizator::GetTextValue("k", "ru"), "abc");
    EXPECT_EQ(Localizator::GetTextValue("k"), "abc");
    // The reversal also applies when the language comes from the active setting instead of an
    // argument.
    Localizator::activeLanguage = std::string("ar");
    EXPECT_EQ(Localizator::GetTextValue("k"), "cba");
    EXPECT_EQ(Localizator::GetTextValue("missing"), "");
}

// Each name is the language's own "Language" text, reversed for "ar" as in any lookup, then put in
// capitals. A language without that text still takes a place, as an empty string, so positions in
// the list match the order in the file.
TEST_F(TextTable, GetLanguagesGivesEachLanguagesOwnNameInCapitalsInTheFilesOrder) {
    read(R"({"ru": {"Language": "Русский"}, "en": {"Language": "English"},
             "vi": {"Language": "Tiếng Việt"}, "ja": {"Language": "日本語"},
             "ar": {"Language": "عربي"}, "xx": {}})");
    EXPECT_EQ(Localizator::GetLanguages(),
              (std::vector<std::string>{"РУССКИЙ", "ENGLISH", "TIẾNG VIỆT", "日本語", "يبرع", ""}));
    // "xx" comes last in the file, so its failed lookup leaves the last info line.
    EXPECT_EQ(lines("info").back(), "localization: no text for \"Language\" in \"xx\"");
}

// The fixture's file is never written or read here: with no earlier call to ReadAtProgramStart,
// the first GetTextValue loads the shipped table itself. The expected sentences are exact, so
// rewording them in the shipped file means changing them here too.
TEST_F(TextTable, TheShippedFileIsReadAtTheFirstLookupAndHoldsTheNoVideoNotice) {
    EXPECT_EQ(Localizator::GetTextValue(starhop::VideoAds::notReadyKey),
              "No video is ready yet. Try again in a moment.");
    EXPECT_EQ(Localizator::GetTextValue("Language"), "English");
    EXPECT_EQ(Localizator::GetTextValue(starhop::VideoAds::notReadyKey, "ru"),
              "Видео пока не готово. Попробуйте чуть позже.");
    EXPECT_TRUE(errors().empty());
}

}  // namespace
