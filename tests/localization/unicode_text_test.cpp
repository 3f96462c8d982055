// Capitals and UTF-16 without the machine's locale: every letter of the game's languages
// that has a capital gets it, scripts without case and broken bytes come out safe.

#include "localization/unicode_text.h"
#include "platform/outside_limits.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Table-driven checks of three text helpers: capitals for UTF-8 text, conversion between UTF-8 and
// UTF-16, and cutting a text to a number of characters. Each table row runs as a test of its own,
// and its name becomes the test's suffix, so names must be unique within a table and hold only
// letters, digits or underscores. Results are compared exactly, so this source has to be read as
// UTF-8.
struct Capitals {
    const char* name;
    std::string text;
    std::string upper;
};

class UpperCase : public ::testing::TestWithParam<Capitals> {};

TEST_P(UpperCase, GivesEveryLetterItsCapital) {
    EXPECT_EQ(starhop::toUpperCase(GetParam().text), GetParam().upper);
}

// The mapping is one character to one: ß stays ß instead of growing into SS, while both σ and the
// final ς give Σ. In the last row 0xff can start no character and 0xc3 lacks its second byte, so
// each becomes one U+FFFD. That literal is split because the b would otherwise be read as another
// hex digit of \xff.
INSTANTIATE_TEST_SUITE_P(
    Languages, UpperCase,
    ::testing::Values(
        Capitals{"English", "Tap to hop, 3 times!", "TAP TO HOP, 3 TIMES!"},
        Capitals{"Russian", "съешь же ещё этих мягких булок, ёж",
                 "СЪЕШЬ ЖЕ ЕЩЁ ЭТИХ МЯГКИХ БУЛОК, ЁЖ"},
        Capitals{"Ukrainian", "їжак ґава є", "ЇЖАК ҐАВА Є"},
        Capitals{"GermanKeepsSharpS", "größe straße", "GRÖßE STRAßE"},
        Capitals{"French", "élève où ça, œuvre, ÿ", "ÉLÈVE OÙ ÇA, ŒUVRE, Ÿ"},
        Capitals{"SpanishAndPortuguese", "¿qué? niño, ação, você", "¿QUÉ? NIÑO, AÇÃO, VOCÊ"},
        Capitals{"Vietnamese", "tiếng việt: đường, ơn, ưa, ỹ, ạ",
                 "TIẾNG VIỆT: ĐƯỜNG, ƠN, ƯA, Ỹ, Ạ"},
        Capitals{"CentralEuropean", "łódź, žluťoučký kůň, ğış", "ŁÓDŹ, ŽLUŤOUČKÝ KŮŇ, ĞIŞ"},
        Capitals{"Greek", "αβγ ως άέ", "ΑΒΓ ΩΣ ΆΈ"},
        Capitals{"CapitalsStay", "ÀÉ ЖЯ ĐƠ", "ÀÉ ЖЯ ĐƠ"},
        Capitals{"NoCase", "日本語 タップ 中文 ١٢", "日本語 タップ 中文 ١٢"},
        Capitals{"FullWidth", "ａｂｃ", "ＡＢＣ"},
        Capitals{"BrokenBytes",
                 "a\xff"
                 "b\xc3",
                 "A\uFFFDB\uFFFD"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(Utf16, RoundTripsEveryPlaneAndMendsLoneSurrogates) {
    const std::string text = "aЖ日😀";
    const std::u16string units = starhop::utf8ToUtf16(text);
    // 😀 is U+1F600; less 0x10000 that is 0xF600, whose upper ten bits 0x3D give 0xD83D and lower
    // ten bits 0x200 give 0xDE00.
    EXPECT_EQ(units, (std::u16string{u'a', u'Ж', u'日', 0xD83D, 0xDE00}));
    EXPECT_EQ(starhop::utf16ToUtf8(units), text);
    EXPECT_EQ(starhop::utf16ToUtf8(std::u16string{0xDE00, u'a', 0xD83D}), "\uFFFDa\uFFFD");
    // The bytes would decode to U+D800; each of the three is replaced separately, hence three
    // units.
    EXPECT_EQ(starhop::utf8ToUtf16("\xed\xa0\x80"), std::u16string(3, 0xFFFD))
        << "a surrogate written in UTF-8 is no character";
    EXPECT_EQ(starhop::utf8ToUtf16("\xc0\xaf"), std::u16string(2, 0xFFFD)) << "overlong";
}

struct Cut {
    const char* name;
    std::string text;
    std::size_t count;
    std::string kept;
};

class FirstCharacters : public ::testing::TestWithParam<Cut> {};

TEST_P(FirstCharacters, CutsWhereACharacterBegins) {
    EXPECT_EQ(platform::firstCharacters(GetParam().text, GetParam().count), GetParam().kept);
}

// Counts are characters, not bytes: four of "aЖ日😀b" take 1 + 2 + 3 + 4 = 10 bytes. In the stray
// case a and b are the two characters, and the continuation bytes between them cost nothing.
INSTANTIATE_TEST_SUITE_P(
    Texts, FirstCharacters,
    ::testing::Values(Cut{"Shorter", "Orbit", 200, "Orbit"}, Cut{"Exactly", "Orbit", 5, "Orbit"},
                      Cut{"Latin", "Orbit Rush", 5, "Orbit"}, Cut{"Empty", "", 3, ""},
                      Cut{"NoneKept", "Orbit", 0, ""}, Cut{"TwoBytesEach", "Жжжж", 2, "Жж"},
                      Cut{"ThreeBytesEach", "日本語です", 3, "日本語"},
                      Cut{"FourBytesEach", "😀😀😀", 1, "😀"}, Cut{"Mixed", "aЖ日😀b", 4, "aЖ日😀"},
                      Cut{"StrayContinuationStaysWithItsCharacter",
                          "a\x80\x80"
                          "bc",
                          2,
                          "a\x80\x80"
                          "b"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
