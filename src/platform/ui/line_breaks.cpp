#include "platform/ui/line_breaks.h"

#include <algorithm>
#include <utility>

namespace platform {
namespace {

// Scripts written without spaces may break between any two characters.
bool breaksAnywhere(char32_t cp) {
    return cp >= 0x2E80 && cp <= 0xFFEF;
}

bool inList(char32_t cp, std::u32string_view list) {
    return list.find(cp) != std::u32string_view::npos;
}

std::string trimmedRight(std::string text) {
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

}  // namespace

Utf8Char decodeUtf8(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    const std::size_t length = lead < 0x80           ? 1
                               : (lead >> 5) == 0x6  ? 2
                               : (lead >> 4) == 0xE  ? 3
                               : (lead >> 3) == 0x1E ? 4
                                                     : 0;
    if (length == 0 || at + length > text.size())
        return {0xFFFD, 1};
    char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return {0xFFFD, 1};
        cp = (cp << 6) | (byte(at + i) & 0x3F);
    }
    return {cp, length};
}

bool startsNoLine(char32_t cp) {
    // Closing brackets and quotes, stops, commas and marks that belong to what goes before;
    // the small kana, the long-vowel and iteration marks of Japanese; their full-width and
    // half-width forms.
    static constexpr std::u32string_view kClosing =
        U")]},.:;!?%»’”›…‥‼⁇⁈⁉、。〃々〉》」』】〕〗〙〛〜〞〟ゝゞヽヾー・゠゛゜"
        U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ"
        U"！％），．：；？］｝～｡｣､･ｧｨｩｪｫｬｭｮｯｰﾞﾟ";
    return (cp >= 0x31F0 && cp <= 0x31FF) || inList(cp, kClosing);
}

bool endsNoLine(char32_t cp) {
    static constexpr std::u32string_view kOpening = U"([{«‘“‹〈《「『【〔〖〘〚〝（［｛｢";
    return inList(cp, kOpening);
}

std::vector<std::string> breakablePieces(std::string_view paragraph) {
    std::vector<std::string> pieces;
    char32_t before = 0;       // the character before this one
    char32_t twoBefore = 0;    // and the one before that
    char32_t lastVisible = 0;  // the last one before it that is not a space
    for (std::size_t at = 0; at < paragraph.size();) {
        const Utf8Char c = decodeUtf8(paragraph, at);
        const char32_t cp = c.codepoint;
        bool mayBreak = false;
        if (!pieces.empty() && cp != ' ') {
            const bool afterWord = before == ' ';
            // A compound word ("Farbenblind-Modus") may break after its hyphen; a minus
            // sign at a word's start stays with its number.
            const bool afterHyphen = before == '-' && twoBefore != 0 && twoBefore != ' ';
            const bool betweenCharacters = breaksAnywhere(before) || breaksAnywhere(cp);
            mayBreak = (afterWord || afterHyphen || betweenCharacters) && !startsNoLine(cp) &&
                       !endsNoLine(lastVisible);
        }
        if (pieces.empty() || mayBreak)
            pieces.emplace_back();
        pieces.back().append(paragraph.substr(at, c.length));
        twoBefore = std::exchange(before, cp);
        if (cp != ' ')
            lastVisible = cp;
        at += c.length;
    }
    return pieces;
}

std::vector<std::string> wrapLines(const std::string& text, int width, const MeasureText& measure) {
    std::vector<std::string> lines;
    auto fits = [&](const std::string& candidate) {
        return width <= 0 || measure(trimmedRight(candidate)) <= width;
    };
    std::size_t start = 0;
    while (true) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string line;
        for (const std::string& piece :
             breakablePieces(std::string_view(text).substr(start, end - start))) {
            if (fits(line + piece)) {
                line += piece;
                continue;
            }
            if (!line.empty())
                lines.push_back(trimmedRight(std::exchange(line, {})));
            if (fits(piece)) {
                line = piece;
                continue;
            }
            // A piece wider than the line on its own breaks between its characters.
            for (std::size_t at = 0; at < piece.size();) {
                const Utf8Char c = decodeUtf8(piece, at);
                const std::string ch = piece.substr(at, c.length);
                if (!line.empty() && !fits(line + ch))
                    lines.push_back(trimmedRight(std::exchange(line, {})));
                line += ch;
                at += c.length;
            }
        }
        lines.push_back(trimmedRight(line));
        if (end >= text.size())
            break;
        start = end + 1;
    }
    return lines;
}

}  // namespace platform
