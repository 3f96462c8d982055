#pragma once
// The game's text table: every text in every language, by key, read once per run from the
// resource file locales.json (one JSON object of languages, each an object of key → text).
// Lookups never fail loudly: a missing file, language or key gives the empty text, never
// the key and never the English text, and the developer log says what was missing.
// Texts of the right-to-left languages "ar", "fa" and "iw" come out reversed.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/class_wide.h"

namespace starhop {

class Localizator {
public:
    Localizator() = delete;

    // The language of every lookup without one.
    static inline platform::ClassWide<std::string> activeLanguage{"en"};

    static std::string GetTextValue(std::string_view key);
    static std::string GetTextValue(std::string_view key, std::string_view lang);
    // Each language's own name (its text "Language"), in capitals, in the file's order.
    static std::vector<std::string> GetLanguages();
    // The text's UTF-16 code units in reverse order, surrogate pairs included: a
    // character beyond the first plane does not survive it.
    static std::string Reverse(std::string_view str);

    // The program's start reads the table from this file, once per run, before its first
    // scene. A run that did not (a test's own engine) reads the game's file at its first
    // lookup. A fault in the file ends the reading with a developer error line that names
    // it, and what was read before it stays usable.
    static void ReadAtProgramStart(const std::filesystem::path& file);

private:
    using Texts = std::map<std::string, std::string, std::less<>>;
    struct Table {
        std::map<std::string, Texts, std::less<>> languages;
        std::vector<std::string> order;  // the languages as the file names them
    };
    class Reader;

    static void InitilizeDictionary(const std::filesystem::path& file);
    static void ReadOnce();

    static inline platform::ClassWide<Table> _localizedTexts;
    static inline platform::ClassWide<bool> read_{false};
};

}  // namespace starhop
