/*
 * Converts texts between UTF-8 and UTF-16 and maps letters to capitals, one code point at a time.
 * Input bytes pass through a strict decoder that yields only valid code points, with U+FFFD for
 * bad bytes; capitals are then looked up and written back by the encoder. Nothing here keeps state
 * or reports an error, so broken input shows up only as replacement characters in the result.
 */
#include "localization/unicode_text.h"

namespace starhop {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The code point that starts at `at`, which moves past it; a byte that starts no
// well-formed sequence (overlong, a surrogate, beyond U+10FFFF, cut short) is U+FFFD.
char32_t decode(std::string_view text, std::size_t& at) {
    // Plain char may be signed; without the cast a byte such as C3 would be negative and pass the
    // ASCII test below.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    std::size_t length = 0;
    char32_t c = 0;
    // The least code point that needs this many bytes; anything below it was written overlong, as
    // C0 80 is for 0.
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        c = lead & 0x1F;
        smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        c = lead & 0x0F;
        smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        c = lead & 0x07;
        smallest = 0x10000;
    } else {
        // A stray continuation byte (80 to BF) or a lead from F8 up. Each failure steps over one
        // byte only, so whatever follows is decoded afresh: E2 41 gives U+FFFD and then A.
        ++at;
        return kReplacement;
    }
    if (at + length > text.size()) {
        ++at;
        return kReplacement;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            ++at;
            return kReplacement;
        }
        // Each continuation byte adds six bits: C3 A9 starts with 3, and 3 << 6 | 29 (hex) makes
        // E9, é.
        c = (c << 6) | (byte(at + i) & 0x3F);
    }
    if (c < smallest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++at;
        return kReplacement;
    }
    at += length;
    return c;
}

// Appends one to four bytes by size, with no check of its own: callers must pass a code point up
// to U+10FFFF that is no surrogate.
void encode(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool within(char32_t c, char32_t first, char32_t last) {
    return c >= first && c <= last;
}

// Blocks where a capital and its small letter alternate, the capital first.
struct Alternating {
    char32_t first, last;
};

// Gives one code point for one, so a letter whose capital is a sequence cannot be mapped here. The
// order matters: the single cases must come before the ranges, which would get some of them wrong.
// U+0131 would become U+0130 by the alternating rule, and final sigma U+03C2 would land on the
// unassigned U+03A2.
char32_t upper(char32_t c) {
    if (c < 0x80)
        return within(c, U'a', U'z') ? c - 0x20 : c;
    // Latin-1: à to þ, without ÷; ÿ's capital lives in Latin Extended-A.
    if (within(c, 0xE0, 0xFE) && c != 0xF7)
        return c - 0x20;
    switch (c) {
        case 0xB5:
            return 0x39C;
        case 0xFF:
            return 0x178;
        case 0x131:
            return U'I';
        case 0x17F:
            return U'S';
        case 0x1A1:
            return 0x1A0;  // Vietnamese ơ
        case 0x1B0:
            return 0x1AF;  // Vietnamese ư
        // The digraphs have three forms, capital, title case and small; the latter two both go to
        // the capital.
        case 0x1C5:
        case 0x1C6:
            return 0x1C4;
        case 0x1C8:
        case 0x1C9:
            return 0x1C7;
        case 0x1CB:
        case 0x1CC:
            return 0x1CA;
        case 0x1DD:
            return 0x18E;
        case 0x1F2:
        case 0x1F3:
            return 0x1F1;
        case 0x1F5:
            return 0x1F4;
        case 0x3AC:
            return 0x386;
        case 0x3C2:
            return 0x3A3;
        case 0x3CC:
            return 0x38C;
        case 0x4CF:
            return 0x4C0;
        case 0x1E9B:
            return 0x1E60;
        default:
            break;
    }
    if (within(c, 0x3AD, 0x3AF))
        return c - 0x25;
    if (within(c, 0x3B1, 0x3CB))
        return c - 0x20;
    if (within(c, 0x3CD, 0x3CE))
        return c - 0x3F;
    if (within(c, 0x430, 0x44F))
        return c - 0x20;
    if (within(c, 0x450, 0x45F))
        return c - 0x50;
    if (within(c, 0x561, 0x586))
        return c - 0x30;
    if (within(c, 0xFF41, 0xFF5A))
        return c - 0x20;
    // The gaps between blocks are deliberate breaks in the pattern: U+0138 and U+0149 have no
    // capital beside them, and from U+0139 on the capitals sit on odd numbers.
    static constexpr Alternating kAlternating[] = {
        {0x100, 0x137}, {0x139, 0x148}, {0x14A, 0x177}, {0x179, 0x17E},   {0x1CD, 0x1DC},
        {0x1DE, 0x1EF}, {0x1F8, 0x21F}, {0x222, 0x233}, {0x3D8, 0x3EF},   {0x460, 0x481},
        {0x48A, 0x4BF}, {0x4C1, 0x4CE}, {0x4D0, 0x52F}, {0x1E00, 0x1E95}, {0x1EA0, 0x1EFF},
    };
    // Parity counts from the block's start, since some blocks begin on an odd number: U+013A is 1
    // past U+0139 and maps to it, while U+0139 is 0 past and stays.
    for (const Alternating& block : kAlternating)
        if (within(c, block.first, block.last))
            return (c - block.first) % 2 == 1 ? c - 1 : c;
    return c;
}

}  // namespace

std::string toUpperCase(std::string_view utf8) {
    std::string out;
    // Only a first guess: ı shrinks from two bytes to one, and a bad byte grows into the three of
    // U+FFFD.
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();)
        encode(upper(decode(utf8, at)), out);
    return out;
}

std::u16string utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        const char32_t c = decode(utf8, at);
        if (c < 0x10000) {
            out += static_cast<char16_t>(c);
        } else {
            // Splits the 20 bits above 0x10000 into two halves of ten: U+1F600 leaves F600, whose
            // halves 3D and 200 give D83D DE00.
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view utf16) {
    const auto high = [](char16_t u) { return u >= 0xD800 && u <= 0xDBFF; };
    const auto low = [](char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; };
    std::string out;
    // Enough for any input: a single unit takes at most three bytes, and a surrogate pair takes
    // four for its two units.
    out.reserve(utf16.size() * 3);
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t u = utf16[i];
        if (high(u) && i + 1 < utf16.size() && low(utf16[i + 1])) {
            encode(0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(utf16[i + 1]) - 0xDC00),
                   out);
            // The low half was used up with the high one; without this step it would come round
            // again as a lone surrogate and add a U+FFFD.
            ++i;
        } else if (high(u) || low(u)) {
            encode(kReplacement, out);
        } else {
            encode(u, out);
        }
    }
    return out;
}

}  // namespace starhop
