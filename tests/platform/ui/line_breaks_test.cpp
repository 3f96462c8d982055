// Where lines break: between words, between the characters of Chinese and Japanese, and
// never before closing punctuation or a small kana, nor after an opening bracket; checked
// on the game's own texts at every width.

#include "platform/ui/line_breaks.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

using platform::breakablePieces;
using platform::decodeUtf8;
using platform::wrapLines;

// Every character one unit wide: the rules, not a font, decide.
int characters(const std::string& text) {
    int count = 0;
    // Steps by the length of each decoded character and not by bytes, so "は。", six bytes long in
    // UTF-8, counts as 2. The loop ends because each step moves past the character just decoded.
    for (std::size_t at = 0; at < text.size(); at += decodeUtf8(text, at).length)
        ++count;
    return count;
}

char32_t firstOf(const std::string& line) {
    return decodeUtf8(line, 0).codepoint;
}

// Walks back from the last byte over the UTF-8 continuation bytes, those of the form 10xxxxxx, to
// the byte that begins the last character. For "は。" it starts at byte 5 and stops at byte 3, where
// the full stop begins. The line must not be empty: size() - 1 would wrap round to a huge index.
char32_t lastOf(const std::string& line) {
    std::size_t at = line.size() - 1;
    while (at > 0 && (static_cast<unsigned char>(line[at]) & 0xC0) == 0x80)
        --at;
    return decodeUtf8(line, at).codepoint;
}

struct PieceCase {
    const char* text;
    std::vector<std::string> pieces;
};

TEST(LineBreaks, KeepPunctuationSmallKanaAndBracketsWithTheirNeighbours) {
    // A space stays at the end of the piece before it, so the pieces joined together give the text
    // back. A hyphen ends a piece between letters, as in "Colour-", but stays with the digit after
    // it in "-5".
    const PieceCase cases[] = {
        {"Tap to hop", {"Tap ", "to ", "hop"}},
        {"今日は。明日", {"今", "日", "は。", "明", "日"}},
        {"金币不足，请稍后", {"金", "币", "不", "足，", "请", "稍", "后"}},
        {"「はい」と言った", {"「は", "い」", "と", "言っ", "た"}},
        {"ちょっとコース", {"ちょっ", "と", "コー", "ス"}},
        {"Starhopは（無料）", {"Starhop", "は", "（無", "料）"}},
        {"Prêt ? « Oui »", {"Prêt ? ", "« Oui »"}},
        {"Farbenblind-Modus", {"Farbenblind-", "Modus"}},
        {"Colour-blind mode -5", {"Colour-", "blind ", "mode ", "-5"}},
        {"", {}},
    };
    for (const PieceCase& c : cases)
        EXPECT_EQ(breakablePieces(c.text), c.pieces) << c.text;
}

TEST(LineBreaks, WrapAtTheWidthAndAtTheTextsOwnBreaks) {
    const auto measure = [](const std::string& s) { return characters(s); };
    // "Tap " and "to " make 7 characters, yet they fit a width of 6: the space at the end of a
    // line is neither counted nor kept.
    EXPECT_EQ(wrapLines("Tap to hop", 6, measure), (std::vector<std::string>{"Tap to", "hop"}));
    // A width of 0 sets no limit, so the line breaks in the text itself are the ones that count.
    EXPECT_EQ(wrapLines("one\ntwo", 0, measure), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(wrapLines("abcdefgh", 3, measure), (std::vector<std::string>{"abc", "def", "gh"}))
        << "a word longer than the line breaks between its letters";
    // The pieces are "こ", "れ" and "は。". The last would bring the line to 4 characters, so it moves
    // down whole, though "は" alone would still have fitted.
    EXPECT_EQ(wrapLines("これは。", 3, measure), (std::vector<std::string>{"これ", "は。"}))
        << "the stop goes down with the character before it";
}

// Every Chinese and Japanese text the game shows, wrapped at every width that holds its
// longest piece: no line begins or ends where the languages forbid.
TEST(LineBreaks, TheGamesChineseAndJapaneseTextsBreakByTheRulesAtEveryWidth) {
    const auto measure = [](const std::string& s) { return characters(s); };
    std::vector<std::string> texts;
    for (const char* file : {"/locales.json", "/privacy_texts.json"}) {
        std::ifstream in(std::string(STARHOP_ASSETS_DIR) + file);
        const nlohmann::json table = nlohmann::json::parse(in);
        // at() throws on a language the table lacks, so a missing one fails the test instead of
        // being passed over.
        for (const char* language : {"cn", "ja"})
            for (const auto& [key, text] : table.at(language).items())
                texts.push_back(text.get<std::string>());
    }
    ASSERT_GT(texts.size(), 40u);
    int checked = 0;
    for (const std::string& text : texts) {
        // Starts at 1 so that an empty text is not wrapped at width 0, which means no limit.
        // Widths below the longest piece are left out because such a piece is split between its
        // characters, where the rules cannot hold.
        int longest = 1;
        for (const std::string& piece : breakablePieces(text))
            longest = std::max(longest, characters(piece));
        for (int width = longest; width <= 40; ++width) {
            const std::vector<std::string> lines = wrapLines(text, width, measure);
            for (std::size_t i = 0; i < lines.size(); ++i) {
                const std::string& line = lines[i];
                // An empty line has no first or last character to look up, and lastOf() needs at
                // least one.
                if (line.empty())
                    continue;
                EXPECT_LE(characters(line), width) << text;
                // The first line begins where the text does, not at a break, so the rule for
                // beginnings does not bind it; nor does the rule for endings bind the last line.
                if (i > 0) {
                    EXPECT_FALSE(platform::startsNoLine(firstOf(line)))
                        << "width " << width << ": \"" << line << "\" of " << text;
                }
                if (i + 1 < lines.size()) {
                    EXPECT_FALSE(platform::endsNoLine(lastOf(line)))
                        << "width " << width << ": \"" << line << "\" of " << text;
                }
                ++checked;
            }
        }
    }
    // Fails if the loops above had next to nothing to check, as when the longest pieces are wider
    // than 40 and no width is tried.
    EXPECT_GT(checked, 1000);
}

}  // namespace
