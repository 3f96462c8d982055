#pragma once
// The game's text table: every text in every language, by key, read once per run from the
// resource file locales.json (one JSON object of languages, each an object of key → text).
// Lookups never fail loudly: a missing file, language or key gives the empty text, never
// the key and never the English text, and the developer log says what was missing.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "platform/class_wide.h"

namespace starhop {

class Localizator {
public:
    Localizator() = delete;

    // The language of every lookup without one.
    static inline platform::ClassWide<std::string> activeLanguage{"en"};

    static std::string GetTextValue(std::string_view key);
    static std::string GetTextValue(std::string_view key, std::string_view lang);

    // Fills this run's table from the file. The first lookup of a run does it from the
    // resource directory when nothing has; a fault in the file ends the reading with a
    // developer error line, and what was read before it stays usable.
    static void InitilizeDictionary(const std::filesystem::path& file);

private:
    using Texts = std::map<std::string, std::string, std::less<>>;
    using Table = std::map<std::string, Texts, std::less<>>;

    static inline platform::ClassWide<Table> _localizedTexts;
    static inline platform::ClassWide<bool> read_{false};
};

}  // namespace starhop
