/*
 * Bounds text from outside the game: one pass over the bytes, without recursion, measures how deep
 * JSON nests, and long texts are cut between characters. Each cut rests on lengthOfFirst, whose
 * npos means that the text fits and is passed on whole. The functions share no state.
 */
#include "platform/outside_limits.h"

namespace platform {
namespace {

constexpr std::string_view kEllipsis = "…";

// The byte length of the first `characters` UTF-8 characters of `text`, or npos when it
// has no more than that.
std::size_t lengthOfFirst(std::string_view text, std::size_t characters) {
    std::size_t begun = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        // Every byte but a continuation byte (10xxxxxx) begins a character.
        const bool begins = (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80;
        // Compares before it counts, so the cut falls where the first character too many begins:
        // for two characters of "aéb", bytes 0 and 1 raise begun to 2, byte 2 continues the é, and
        // byte 3 is returned.
        if (begins && begun++ == characters)
            return at;
    }
    return std::string_view::npos;
}

}  // namespace

std::string_view firstCharacters(std::string_view text, std::size_t count) {
    const std::size_t cut = lengthOfFirst(text, count);
    return cut == std::string_view::npos ? text : text.substr(0, cut);
}

std::optional<std::string> jsonNestingFault(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (inString) {
            // Steps over the escaped character, so that an escaped quote does not end the string.
            if (c == '\\')
                ++at;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                if (++depth > limit)
                    return "nested deeper than " + std::to_string(limit) +
                           " arrays and objects (at byte " + std::to_string(at) + ")";
                break;
            case ']':
            case '}':
                // Stray closing brackets leave depth at zero; below it, a leading "]]" would let
                // two levels more than the limit through.
                if (depth > 0)
                    --depth;
                break;
            default:
                break;
        }
    }
    return std::nullopt;
}

std::string echoed(std::string_view value) {
    const std::size_t cut = lengthOfFirst(value, kEchoedCharacters);
    if (cut == std::string_view::npos)
        return std::string(value);
    std::string shown(value.substr(0, cut));
    shown += kEllipsis;
    return shown;
}

std::string echoedInQuotes(std::string_view value) {
    std::string quoted = "\"";
    quoted += echoed(value);
    quoted += '"';
    return quoted;
}

// The result refers to one of the two arguments, so both must outlive it; `shortened` is written
// only when the text is cut.
const std::string& laidOutText(const std::string& text, std::string& shortened) {
    // Most texts are far shorter than the cap in bytes already: no count, no copy.
    if (text.size() <= kLaidOutCharacters)
        return text;
    const std::size_t cut = lengthOfFirst(text, kLaidOutCharacters);
    if (cut == std::string_view::npos)
        return text;
    shortened.assign(text, 0, cut);
    shortened += kEllipsis;
    return shortened;
}

}  // namespace platform
