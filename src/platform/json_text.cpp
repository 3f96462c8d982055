#include "platform/json_text.h"

#include <array>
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

// An integer of at most 18 digits fits an int64 with either sign; a longer one is nlohmann's.
constexpr std::ptrdiff_t kIntegerDigits = 18;
// The longest number the reader converts, far longer than any the shipped files hold.
constexpr std::size_t kNumberCharacters = 63;
// nlohmann's word for a container whose size is not known before its end.
constexpr auto kUnknownSize = static_cast<std::size_t>(-1);

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The bytes that stand for themselves in a string: printable ASCII but the quote and the
// backslash. Most of a file's strings are nothing else.
constexpr std::array<bool, 256> kPlainBytes = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c)
        plain[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
    return plain;
}();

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

// A number as nlohmann's lexer classes it.
struct Number {
    nlohmann::json::value_t type = nlohmann::json::value_t::number_unsigned;
    std::uint64_t unsignedValue = 0;
    std::int64_t integerValue = 0;
    double floatValue = 0;
    std::string_view text;
};

// The tokens of a JSON text, read as nlohmann's lexer reads them; NotTaken for anything else.
class Scanner {
public:
    explicit Scanner(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}

    // After the value, only white space may follow.
    void expectEnd() {
        skipSpace();
        if (at_ != end_)
            throw NotTaken{};
    }
    // The next character after white space, which stays unread; 0 at the end.
    char peek() {
        skipSpace();
        return at_ == end_ ? '\0' : *at_;
    }
    void skip() { ++at_; }
    void expect(char c) {
        if (peek() != c)
            throw NotTaken{};
        ++at_;
    }
    // The next item of a list after its first: true at its closing character.
    bool closes(char closing) {
        const char next = peek();
        if (next == ',') {
            ++at_;
            return false;
        }
        if (next != closing)
            throw NotTaken{};
        ++at_;
        return true;
    }
    void expectWord(std::string_view word) {
        if (static_cast<std::size_t>(end_ - at_) < word.size() ||
            std::string_view(at_, word.size()) != word)
            throw NotTaken{};
        at_ += word.size();
    }

    // After the opening quote, up to and past the closing one; into `text` unless that is
    // null (a check that the string is well formed).
    void readString(std::string* text) {
        const char* start = at_;
        // Most strings hold no escape: their bytes are the string.
        while (true) {
            while (at_ != end_ && kPlainBytes[static_cast<unsigned char>(*at_)])
                ++at_;
            if (at_ == end_)
                throw NotTaken{};
            const auto c = static_cast<unsigned char>(*at_);
            if (c == '"') {
                if (text)
                    text->assign(start, at_);
                ++at_;
                return;
            }
            if (c == '\\')
                break;
            takeCharacter(c);
        }
        std::string unescaped;
        std::string& into = text ? *text : unescaped;
        into.assign(start, at_);
        while (true) {
            if (at_ == end_)
                throw NotTaken{};
            const auto c = static_cast<unsigned char>(*at_);
            if (c == '"') {
                ++at_;
                return;
            }
            if (c == '\\') {
                ++at_;
                readEscape(into);
                continue;
            }
            const char* from = at_;
            takeCharacter(c);
            into.append(from, at_);
        }
    }

    Number readNumber() {
        Number number;
        const char* start = at_;
        if (at_ != end_ && *at_ == '-')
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
        const auto length = static_cast<std::size_t>(at_ - start);
        number.text = std::string_view(start, length);
        if (whole) {
            if (at_ - digits > kIntegerDigits)
                throw NotTaken{};
            std::uint64_t value = 0;
            for (const char* digit = digits; digit != at_; ++digit)
                value = value * 10 + static_cast<std::uint64_t>(*digit - '0');
            if (*start == '-') {
                number.type = nlohmann::json::value_t::number_integer;
                number.integerValue = -static_cast<std::int64_t>(value);
            } else {
                number.unsignedValue = value;
            }
            return number;
        }
        // The conversion nlohmann makes, so the double is the same to the last bit.
        if (length > kNumberCharacters || *std::localeconv()->decimal_point != '.')
            throw NotTaken{};
        char copy[kNumberCharacters + 1];
        std::memcpy(copy, start, length);
        copy[length] = '\0';
        char* parsedEnd = nullptr;
        number.type = nlohmann::json::value_t::number_float;
        number.floatValue = std::strtod(copy, &parsedEnd);
        if (parsedEnd != copy + length || !std::isfinite(number.floatValue))
            throw NotTaken{};
        return number;
    }

private:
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

    void skipDigits() {
        while (at_ != end_ && isDigit(*at_))
            ++at_;
    }

    void skipSpace() {
        while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t'))
            ++at_;
    }

    const char* at_;
    const char* end_;
};

// The document, value by value.
class DocumentReader {
public:
    explicit DocumentReader(std::string_view text) : scan_(text) {}

    nlohmann::json document() {
        nlohmann::json value = readValue(0);
        scan_.expectEnd();
        return value;
    }

private:
    nlohmann::json readValue(int depth) {
        switch (scan_.peek()) {
            case '{':
                return readObject(depth + 1);
            case '[':
                return readArray(depth + 1);
            case '"': {
                scan_.skip();
                std::string text;
                scan_.readString(&text);
                return text;
            }
            case 't':
                scan_.expectWord("true");
                return true;
            case 'f':
                scan_.expectWord("false");
                return false;
            case 'n':
                scan_.expectWord("null");
                return nullptr;
            default:
                return number(scan_.readNumber());
        }
    }

    static nlohmann::json number(const Number& number) {
        switch (number.type) {
            case nlohmann::json::value_t::number_integer:
                return number.integerValue;
            case nlohmann::json::value_t::number_float:
                return number.floatValue;
            default:
                return number.unsignedValue;
        }
    }

    nlohmann::json readObject(int depth) {
        if (depth > kMaxJsonNesting)
            throw NotTaken{};
        scan_.skip();
        nlohmann::json object(nlohmann::json::value_t::object);
        auto& members = object.get_ref<nlohmann::json::object_t&>();
        if (scan_.peek() == '}') {
            scan_.skip();
            return object;
        }
        do {
            scan_.expect('"');
            std::string key;
            scan_.readString(&key);
            scan_.expect(':');
            // As nlohmann's parser does, the later of two equal keys wins.
            members.insert_or_assign(std::move(key), readValue(depth));
        } while (!scan_.closes('}'));
        return object;
    }

    nlohmann::json readArray(int depth) {
        if (depth > kMaxJsonNesting)
            throw NotTaken{};
        scan_.skip();
        nlohmann::json array(nlohmann::json::value_t::array);
        auto& items = array.get_ref<nlohmann::json::array_t&>();
        if (scan_.peek() == ']') {
            scan_.skip();
            return array;
        }
        // Room for a position or a colour at once, where pushing would grow the list twice.
        items.reserve(4);
        do
            items.push_back(readValue(depth));
        while (!scan_.closes(']'));
        return array;
    }

    Scanner scan_;
};

// The events of the text in nlohmann's order, to `sax`; with none, a check that the reader
// takes the whole text. False as soon as a handler answers false.
class EventReader {
public:
    EventReader(std::string_view text, nlohmann::json_sax<nlohmann::json>* sax)
        : scan_(text), sax_(sax) {}

    bool document() {
        if (!readValue(0))
            return false;
        scan_.expectEnd();
        return true;
    }

private:
    bool readValue(int depth) {
        switch (scan_.peek()) {
            case '{':
                return readObject(depth + 1);
            case '[':
                return readArray(depth + 1);
            case '"': {
                scan_.skip();
                if (!sax_) {
                    scan_.readString(nullptr);
                    return true;
                }
                std::string text;
                scan_.readString(&text);
                return sax_->string(text);
            }
            case 't':
                scan_.expectWord("true");
                return !sax_ || sax_->boolean(true);
            case 'f':
                scan_.expectWord("false");
                return !sax_ || sax_->boolean(false);
            case 'n':
                scan_.expectWord("null");
                return !sax_ || sax_->null();
            default: {
                const Number number = scan_.readNumber();
                if (!sax_)
                    return true;
                switch (number.type) {
                    case nlohmann::json::value_t::number_integer:
                        return sax_->number_integer(number.integerValue);
                    case nlohmann::json::value_t::number_float:
                        return sax_->number_float(number.floatValue, std::string(number.text));
                    default:
                        return sax_->number_unsigned(number.unsignedValue);
                }
            }
        }
    }

    bool readObject(int depth) {
        if (depth > kMaxJsonNesting)
            throw NotTaken{};
        scan_.skip();
        if (sax_ && !sax_->start_object(kUnknownSize))
            return false;
        if (scan_.peek() != '}') {
            std::string key;
            do {
                scan_.expect('"');
                scan_.readString(sax_ ? &key : nullptr);
                if (sax_ && !sax_->key(key))
                    return false;
                scan_.expect(':');
                if (!readValue(depth))
                    return false;
            } while (!scan_.closes('}'));
        } else {
            scan_.skip();
        }
        return !sax_ || sax_->end_object();
    }

    bool readArray(int depth) {
        if (depth > kMaxJsonNesting)
            throw NotTaken{};
        scan_.skip();
        if (sax_ && !sax_->start_array(kUnknownSize))
            return false;
        if (scan_.peek() != ']') {
            do
                if (!readValue(depth))
                    return false;
            while (!scan_.closes(']'));
        } else {
            scan_.skip();
        }
        return !sax_ || sax_->end_array();
    }

    Scanner scan_;
    nlohmann::json_sax<nlohmann::json>* sax_;
};

}  // namespace

std::optional<nlohmann::json> parseWellFormedJson(std::string_view text) {
    try {
        return DocumentReader(text).document();
    } catch (const NotTaken&) {
        return std::nullopt;
    }
}

std::optional<bool> readWellFormedJson(std::string_view text,
                                       nlohmann::json_sax<nlohmann::json>& sax) {
    // The whole text is checked first, so that a text left to nlohmann reaches its handlers
    // once only, from nlohmann.
    try {
        EventReader(text, nullptr).document();
    } catch (const NotTaken&) {
        return std::nullopt;
    }
    return EventReader(text, &sax).document();
}

}  // namespace platform
