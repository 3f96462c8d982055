#include "platform/json_text.h"

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/outside_limits.h"

namespace platform {
namespace {

// Whatever the reader does not take ends the read: the caller leaves the text to nlohmann.
struct NotTaken {};

// Digits enough for every integer below 10^18, which an int64 holds whatever its sign.
constexpr std::ptrdiff_t kIntegerDigits = 18;
// The longest number the reader converts; the shipped files' longest has a dozen characters.
constexpr std::size_t kNumberCharacters = 63;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    throw NotTaken{};
}

void appendUtf8(std::string& text, unsigned code) {
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
}

class Reader {
public:
    explicit Reader(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}

    nlohmann::json document() {
        nlohmann::json value = readValue(0);
        skipSpace();
        if (at_ != end_)
            throw NotTaken{};
        return value;
    }

private:
    nlohmann::json readValue(int depth) {
        skipSpace();
        if (at_ == end_)
            throw NotTaken{};
        switch (*at_) {
            case '{':
                return readObject(depth + 1);
            case '[':
                return readArray(depth + 1);
            case '"':
                ++at_;
                return readString();
            case 't':
                expectWord("true");
                return true;
            case 'f':
                expectWord("false");
                return false;
            case 'n':
                expectWord("null");
                return nullptr;
            default:
                return readNumber();
        }
    }

    nlohmann::json readObject(int depth) {
        if (depth > kMaxJsonNesting)
            throw NotTaken{};
        ++at_;
        nlohmann::json object(nlohmann::json::value_t::object);
        auto& members = object.get_ref<nlohmann::json::object_t&>();
        skipSpace();
        if (at_ != end_ && *at_ == '}') {
            ++at_;
            return object;
        }
        while (true) {
            skipSpace();
            expect('"');
            std::string key = readString();
            skipSpace();
            expect(':');
            // As nlohmann's parser does, the later of two equal keys wins.
            members.insert_or_assign(std::move(key), readValue(depth));
            skipSpace();
            if (at_ != end_ && *at_ == ',') {
                ++at_;
                continue;
            }
            expect('}');
            return object;
        }
    }

    nlohmann::json readArray(int depth) {
        if (depth > kMaxJsonNesting)
            throw NotTaken{};
        ++at_;
        nlohmann::json array(nlohmann::json::value_t::array);
        auto& items = array.get_ref<nlohmann::json::array_t&>();
        skipSpace();
        if (at_ != end_ && *at_ == ']') {
            ++at_;
            return array;
        }
        while (true) {
            items.push_back(readValue(depth));
            skipSpace();
            if (at_ != end_ && *at_ == ',') {
                ++at_;
                continue;
            }
            expect(']');
            return array;
        }
    }

    // After the opening quote, up to and past the closing one.
    std::string readString() {
        const char* start = at_;
        // Most strings hold no escape: their bytes are the string.
        while (true) {
            if (at_ == end_)
                throw NotTaken{};
            const auto c = static_cast<unsigned char>(*at_);
            if (c == '"') {
                std::string text(start, at_);
                ++at_;
                return text;
            }
            if (c == '\\')
                break;
            takeCharacter(c);
        }
        std::string text(start, at_);
        while (true) {
            if (at_ == end_)
                throw NotTaken{};
            const auto c = static_cast<unsigned char>(*at_);
            if (c == '"') {
                ++at_;
                return text;
            }
            if (c == '\\') {
                ++at_;
                readEscape(text);
                continue;
            }
            const char* from = at_;
            takeCharacter(c);
            text.append(from, at_);
        }
    }

    // One character of a string, unescaped: a control character must be escaped, and the
    // bytes of any other must be UTF-8 as nlohmann checks it (no overlong form, no surrogate,
    // nothing past U+10FFFF).
    void takeCharacter(unsigned char lead) {
        if (lead < 0x20)
            throw NotTaken{};
        if (lead < 0x80) {
            ++at_;
            return;
        }
        int continuation = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            continuation = 1;
        } else if (lead == 0xE0) {
            continuation = 2;
            low = 0xA0;
        } else if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF) {
            continuation = 2;
        } else if (lead == 0xED) {
            continuation = 2;
            high = 0x9F;
        } else if (lead == 0xF0) {
            continuation = 3;
            low = 0x90;
        } else if (lead >= 0xF1 && lead <= 0xF3) {
            continuation = 3;
        } else if (lead == 0xF4) {
            continuation = 3;
            high = 0x8F;
        } else {
            throw NotTaken{};
        }
        if (end_ - at_ <= continuation)
            throw NotTaken{};
        ++at_;
        for (int i = 0; i < continuation; ++i, ++at_) {
            const auto c = static_cast<unsigned char>(*at_);
            if (c < low || c > high)
                throw NotTaken{};
            low = 0x80;
            high = 0xBF;
        }
    }

    // After the backslash.
    void readEscape(std::string& text) {
        if (at_ == end_)
            throw NotTaken{};
        const char escaped = *at_++;
        switch (escaped) {
            case '"':
            case '\\':
            case '/':
                text += escaped;
                return;
            case 'b':
                text += '\b';
                return;
            case 'f':
                text += '\f';
                return;
            case 'n':
                text += '\n';
                return;
            case 'r':
                text += '\r';
                return;
            case 't':
                text += '\t';
                return;
            case 'u': {
                if (end_ - at_ < 4)
                    throw NotTaken{};
                unsigned code = 0;
                for (int i = 0; i < 4; ++i)
                    code = code * 16 + static_cast<unsigned>(hexValue(*at_++));
                // A surrogate pair is left to nlohmann, which joins or refuses it.
                if (code >= 0xD800 && code <= 0xDFFF)
                    throw NotTaken{};
                appendUtf8(text, code);
                return;
            }
            default:
                throw NotTaken{};
        }
    }

    nlohmann::json readNumber() {
        const char* start = at_;
        if (*at_ == '-')
            ++at_;
        const char* digits = at_;
        if (at_ == end_ || !isDigit(*at_))
            throw NotTaken{};
        if (*at_ == '0')
            ++at_;
        else
            skipDigits();
        bool whole = true;
        if (at_ != end_ && *at_ == '.') {
            ++at_;
            if (at_ == end_ || !isDigit(*at_))
                throw NotTaken{};
            skipDigits();
            whole = false;
        }
        if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
            ++at_;
            if (at_ != end_ && (*at_ == '+' || *at_ == '-'))
                ++at_;
            if (at_ == end_ || !isDigit(*at_))
                throw NotTaken{};
            skipDigits();
            whole = false;
        }
        if (whole) {
            if (at_ - digits > kIntegerDigits)
                throw NotTaken{};
            std::uint64_t value = 0;
            for (const char* digit = digits; digit != at_; ++digit)
                value = value * 10 + static_cast<std::uint64_t>(*digit - '0');
            if (*start == '-')
                return -static_cast<std::int64_t>(value);
            return value;
        }
        // The conversion nlohmann makes, so the double is the same to the last bit.
        const auto length = static_cast<std::size_t>(at_ - start);
        if (length > kNumberCharacters || *std::localeconv()->decimal_point != '.')
            throw NotTaken{};
        char number[kNumberCharacters + 1];
        std::memcpy(number, start, length);
        number[length] = '\0';
        char* parsedEnd = nullptr;
        const double value = std::strtod(number, &parsedEnd);
        if (parsedEnd != number + length || !std::isfinite(value))
            throw NotTaken{};
        return value;
    }

    void skipDigits() {
        while (at_ != end_ && isDigit(*at_))
            ++at_;
    }

    void skipSpace() {
        while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t'))
            ++at_;
    }

    void expect(char c) {
        if (at_ == end_ || *at_ != c)
            throw NotTaken{};
        ++at_;
    }

    void expectWord(std::string_view word) {
        if (static_cast<std::size_t>(end_ - at_) < word.size() ||
            std::string_view(at_, word.size()) != word)
            throw NotTaken{};
        at_ += word.size();
    }

    const char* at_;
    const char* end_;
};

}  // namespace

std::optional<nlohmann::json> parseWellFormedJson(std::string_view text) {
    try {
        return Reader(text).document();
    } catch (const NotTaken&) {
        return std::nullopt;
    }
}

}  // namespace platform
