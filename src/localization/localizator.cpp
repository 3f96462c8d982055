/*
 * Loads a JSON table of texts, by language and key, into class-wide storage and answers lookups
 * from it. The program's start or the first lookup, whichever comes sooner, triggers the one read,
 * and a flag keeps later calls from reading again. The JSON parser drives a streaming reader that
 * writes straight into the table, so lookups see whatever was stored before a fault. Texts of a
 * right-to-left language are reversed on their way out, at each lookup; the table keeps them as
 * the file has them.
 */
#include "localization/localizator.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>

#include "localization/unicode_text.h"
#include "platform/dev_log.h"
#include "platform/engine.h"
#include "platform/json_text.h"
#include "platform/outside_limits.h"
#include "platform/scene/assets.h"
#include "platform/text_file.h"

namespace starhop {
namespace {

constexpr const char* kLocalesFile = "locales.json";
constexpr std::array<std::string_view, 3> kRightToLeft = {"ar", "fa", "iw"};

// A language or a key as the file has it, shortened for a message.
std::string jsonQuoted(std::string_view text) {
    // Dumping the name as JSON adds the quotes and escapes quotes and line breaks inside it, so a
    // message stays on one line.
    return nlohmann::json(platform::echoed(text)).dump();
}

}  // namespace

// Streams the file into the table member by member, so that a fault anywhere, a cut-off
// end among them, leaves every text before it in place, and no nesting, however deep,
// is ever built up in memory.
class Localizator::Reader final : public nlohmann::json_sax<nlohmann::json> {
public:
    Reader(Table& table, std::string shown) : table_(table), shown_(std::move(shown)) {}

    const std::string& fault() const { return fault_; }

    bool null() override { return scalar("null"); }
    bool boolean(bool value) override { return scalar(value ? "true" : "false"); }
    bool number_integer(number_integer_t) override { return scalar("a number"); }
    bool number_unsigned(number_unsigned_t) override { return scalar("a number"); }
    bool number_float(number_float_t, const string_t&) override { return scalar("a number"); }
    bool binary(binary_t&) override { return scalar("binary data"); }

    // Stores a text only at depth 2, inside a language. A key repeated within one language
    // overwrites, so its last text wins. lastText_ moves on after the store, so a parse error
    // names a text that was really taken in.
    bool string(string_t& value) override {
        if (depth_ != 2)
            return scalar("a text");
        (*texts_)[key_] = value;
        lastText_ = language_ + "." + key_;
        return true;
    }

    // Opens the outer object at depth 0 and a language at depth 1; at depth 2 an object stands
    // where a text belongs and ends the parse. For {"en":{"Play":"Go"}} depth_ runs 0, 1, 2, 1, 0.
    bool start_object(std::size_t) override {
        switch (depth_) {
            case 0:
                break;
            case 1:
                startLanguage();
                break;
            default:
                return refuse(where() + ": expected a text, got an object");
        }
        ++depth_;
        return true;
    }

    bool key(string_t& name) override {
        if (depth_ == 1)
            language_ = name;
        else
            key_ = name;
        return true;
    }

    bool end_object() override {
        --depth_;
        return true;
    }

    // scalar always returns false, so a list stops the parse at its opening bracket, whatever it
    // holds.
    bool start_array(std::size_t) override { return scalar("a list"); }
    bool end_array() override { return true; }

    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& error) override {
        const std::string after =
            lastText_.empty() ? "before any text" : "after the text " + jsonQuoted(lastText_);
        // The parser quotes the bytes it stopped at, which need not be UTF-8.
        return refuse("not valid JSON " + after + ": " + utf16ToUtf8(utf8ToUtf16(error.what())));
    }

private:
    // Runs at a language's opening brace. A repeated language loses its earlier texts instead of
    // merging with them, and takes its later place in the order: en, fr, en leaves fr, en.
    void startLanguage() {
        if (table_.languages.contains(language_)) {
            platform::engine().log().error("localization: " + shown_ + ": " +
                                           jsonQuoted(language_) +
                                           " appears twice; the later one is used");
            table_.languages.erase(language_);
            std::erase(table_.order, language_);
        }
        // Map nodes keep their address while others are added, so the pointer holds as long as
        // this language's entry is not erased.
        texts_ = &table_.languages[language_];
        table_.order.push_back(language_);
        key_.clear();
    }

    // A value other than an object of languages or of texts, or a text in the wrong place.
    bool scalar(const char* got) {
        switch (depth_) {
            case 0:
                return refuse(std::string("expected an object of languages, got ") + got);
            case 1:
                return refuse(jsonQuoted(language_) + ": expected an object of texts, got " + got);
            default:
                return refuse(where() + ": expected a text, got " + got);
        }
    }

    std::string where() const { return jsonQuoted(language_ + "." + key_); }

    // Returning false from a handler is what makes the parser stop; the reason waits in fault_
    // until InitilizeDictionary logs it.
    bool refuse(std::string fault) {
        fault_ = std::move(fault);
        return false;
    }

    Table& table_;
    std::string shown_;
    // 0 outside the outer object, 1 among the languages, 2 among one language's texts.
    int depth_ = 0;
    std::string language_;
    std::string key_;
    // The open language's texts inside table_; null until the first language opens, and used only
    // at depth 2.
    Texts* texts_ = nullptr;
    std::string lastText_;
    std::string fault_;
};

void Localizator::ReadAtProgramStart(const std::filesystem::path& file) {
    // A table already read stays, even when this call names another file.
    if (read_)
        return;
    InitilizeDictionary(file);
}

void Localizator::ReadOnce() {
    if (!read_)
        InitilizeDictionary(platform::assetsDirectory() / kLocalesFile);
}

void Localizator::InitilizeDictionary(const std::filesystem::path& file) {
    // Set before anything can fail, so a missing or faulty file is tried and reported once, not at
    // every lookup.
    read_ = true;
    platform::DevLog& log = platform::engine().log();
    const std::string shown = file.string();
    const platform::Loaded<std::string> read = platform::readTextFile(file);
    if (!read) {
        log.error("localization: " + shown + " is missing or cannot be read (" + read.error() +
                  "); every text is empty");
        return;
    }
    const std::string& text = *read;
    // These four characters are JSON's whitespace; a blank file gets its own message instead of a
    // parse error.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        log.error("localization: " + shown + " is empty; every text is empty");
        return;
    }
    Reader reader(_localizedTexts, shown);
    // A text the quick reader does not take is read by nlohmann's, which names its fault.
    const std::optional<bool> quick = platform::readWellFormedJson(text, reader);
    // The condition asks whether quick holds an answer, not what the answer is: a held false
    // counts as a failure and is not parsed a second time.
    if (!(quick ? *quick : nlohmann::json::sax_parse(text, &reader))) {
        log.error("localization: " + shown + ": " + reader.fault() +
                  "; the texts before it are kept");
        return;
    }
    log.info("localization: " + std::to_string(_localizedTexts->order.size()) +
             " languages read from " + shown);
}

std::string Localizator::GetTextValue(std::string_view key) {
    return GetTextValue(key, activeLanguage.get());
}

std::string Localizator::GetTextValue(std::string_view key, std::string_view lang) {
    ReadOnce();
    const auto& languages = _localizedTexts->languages;
    // The maps compare with std::less<>, so a string_view is looked up without building a string
    // first.
    const auto language = languages.find(lang);
    if (language == languages.end()) {
        platform::engine().log().info("localization: no language " + jsonQuoted(lang) +
                                      " for the text " + jsonQuoted(key));
        return {};
    }
    const auto found = language->second.find(key);
    if (found == language->second.end()) {
        platform::engine().log().info("localization: no text for " + jsonQuoted(key) + " in " +
                                      jsonQuoted(lang));
        return {};
    }
    if (std::find(kRightToLeft.begin(), kRightToLeft.end(), lang) != kRightToLeft.end())
        return Reverse(found->second);
    return found->second;
}

std::vector<std::string> Localizator::GetLanguages() {
    ReadOnce();
    std::vector<std::string> names;
    // A language without the text "Language" still adds an empty name, so entry i here always
    // belongs to entry i of the order.
    for (const std::string& code : _localizedTexts->order)
        names.push_back(toUpperCase(GetTextValue("Language", code)));
    return names;
}

std::string Localizator::Reverse(std::string_view str) {
    // Reversing UTF-16 units rather than bytes keeps a multi-byte letter whole: U+05D0 U+05D1, the
    // bytes D7 90 D7 91, becomes U+05D1 U+05D0.
    std::u16string units = utf8ToUtf16(str);
    std::reverse(units.begin(), units.end());
    return utf16ToUtf8(units);
}

}  // namespace starhop
