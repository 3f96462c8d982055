#pragma once
// Where a text's lines may break, for every text the interface lays out. Between words,
// after the hyphen of a compound word, and between any two characters of a script written
// without spaces (Chinese, Japanese), but
// never where those languages forbid it: no line starts with closing punctuation, a full
// stop or comma, a small kana or a sound mark, and none ends with an opening bracket or
// quote. A French "?" or "»" after its space stays with its word too. It knows no fonts:
// the caller measures.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct Utf8Char {
    char32_t codepoint = 0;
    std::size_t length = 1;  // bytes
};
// The UTF-8 character at `at`; a malformed byte reads as U+FFFD on its own.
Utf8Char decodeUtf8(std::string_view text, std::size_t at);

// Characters that may not begin a line, and those that may not end one.
bool startsNoLine(char32_t codepoint);
bool endsNoLine(char32_t codepoint);

// The pieces of a paragraph (a text without line breaks) between which a line may break,
// in order: a word with the spaces after it, or one character of a script without spaces,
// each with the punctuation that may not be parted from it. Joined they give the paragraph.
std::vector<std::string> breakablePieces(std::string_view paragraph);

// The text's lines, none wider than `width` by `measure` where the breaks allow it: at its
// own line breaks, then wherever the next piece would not fit. A piece wider than a whole
// line breaks between its characters. Spaces at a line's end are dropped. A width of 0 or
// less breaks only at the text's own line breaks.
using MeasureText = std::function<int(const std::string&)>;
std::vector<std::string> wrapLines(const std::string& text, int width, const MeasureText& measure);

}  // namespace platform
