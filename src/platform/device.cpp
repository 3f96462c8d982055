/*
 * Turns a POSIX locale name into the English name of a device language, and tells whether a given
 * name is one of those known. The environment lookup picks a locale string and hands it to the
 * locale parser, which cuts it into language and territory, folds both to lower case and looks
 * them up. Every name the parser can return, "Unknown" included, is also in the list that the name
 * check searches, so the two tables have to change together. Nothing is kept between calls.
 */
#include "platform/device.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace platform {

// Compares whole names with their case: "ChineseSimplified" is found, while "chinesesimplified"
// and the locale code "zh" are not.
bool isLanguageName(std::string_view name) {
    // The size has to equal the number of names. A larger one would still compile and fill the
    // rest with empty views, and then the empty name would count as a language.
    static constexpr std::array<std::string_view, 44> kNames = {"Afrikaans",
                                                                "Arabic",
                                                                "Basque",
                                                                "Belarusian",
                                                                "Bulgarian",
                                                                "Catalan",
                                                                "Chinese",
                                                                "Czech",
                                                                "Danish",
                                                                "Dutch",
                                                                "English",
                                                                "Estonian",
                                                                "Faroese",
                                                                "Finnish",
                                                                "French",
                                                                "German",
                                                                "Greek",
                                                                "Hebrew",
                                                                "Hungarian",
                                                                "Icelandic",
                                                                "Indonesian",
                                                                "Italian",
                                                                "Japanese",
                                                                "Korean",
                                                                "Latvian",
                                                                "Lithuanian",
                                                                "Norwegian",
                                                                "Polish",
                                                                "Portuguese",
                                                                "Romanian",
                                                                "Russian",
                                                                "SerboCroatian",
                                                                "Slovak",
                                                                "Slovenian",
                                                                "Spanish",
                                                                "Swedish",
                                                                "Thai",
                                                                "Turkish",
                                                                "Ukrainian",
                                                                "Vietnamese",
                                                                "ChineseSimplified",
                                                                "ChineseTraditional",
                                                                "Hindi",
                                                                "Unknown"};
    return std::find(kNames.begin(), kNames.end(), name) != kNames.end();
}

namespace {

std::string lowered(std::string_view text) {
    std::string out(text);
    // The cast to unsigned char comes first because std::tolower is undefined for negative values
    // other than EOF, which bytes above 127 become where char is signed.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

// Cuts the name at the first "." or "@", then at the first underscore: "zh_TW.UTF-8" becomes
// "zh_TW", then "zh" and "tw". The views point into the caller's text, but the result is a string
// of its own.
std::string languageOfLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]
    const std::string_view name = locale.substr(0, locale.find_first_of(".@"));
    const std::size_t underscore = name.find('_');
    const std::string language = lowered(name.substr(0, underscore));
    // The test for npos is needed because npos + 1 wraps to 0: without it, "de" would get "de" as
    // its territory as well.
    const std::string territory =
        underscore == std::string_view::npos ? "" : lowered(name.substr(underscore + 1));
    // Runs after the codeset is cut off, so "C.UTF-8" arrives here as "c" and gives "English", as
    // does ".UTF-8", which leaves an empty language.
    if (language.empty() || language == "c" || language == "posix")
        return "English";
    // Chinese is the one language whose territory changes the answer, and the table below has no
    // "zh" entry: without this branch it would end as "Unknown".
    if (language == "zh") {
        if (territory.empty())
            return "Chinese";
        if (territory == "cn" || territory == "sg")
            return "ChineseSimplified";
        if (territory == "tw" || territory == "hk" || territory == "mo")
            return "ChineseTraditional";
        // Any other territory, such as that of "zh_MY", still gives plain "Chinese".
        return "Chinese";
    }
    // ISO 639 codes, the withdrawn ones that old systems still write among them.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 47> kLanguages = {{
        {"af", "Afrikaans"},     {"ar", "Arabic"},        {"eu", "Basque"},
        {"be", "Belarusian"},    {"bg", "Bulgarian"},     {"ca", "Catalan"},
        {"cs", "Czech"},         {"da", "Danish"},        {"nl", "Dutch"},
        {"en", "English"},       {"et", "Estonian"},      {"fo", "Faroese"},
        {"fi", "Finnish"},       {"fr", "French"},        {"de", "German"},
        {"el", "Greek"},         {"he", "Hebrew"},        {"iw", "Hebrew"},
        {"hu", "Hungarian"},     {"is", "Icelandic"},     {"id", "Indonesian"},
        {"in", "Indonesian"},    {"it", "Italian"},       {"ja", "Japanese"},
        {"ko", "Korean"},        {"lv", "Latvian"},       {"lt", "Lithuanian"},
        {"nb", "Norwegian"},     {"nn", "Norwegian"},     {"no", "Norwegian"},
        {"pl", "Polish"},        {"pt", "Portuguese"},    {"ro", "Romanian"},
        {"ru", "Russian"},       {"sh", "SerboCroatian"}, {"hr", "SerboCroatian"},
        {"sr", "SerboCroatian"}, {"bs", "SerboCroatian"}, {"sk", "Slovak"},
        {"sl", "Slovenian"},     {"es", "Spanish"},       {"sv", "Swedish"},
        {"th", "Thai"},          {"tr", "Turkish"},       {"uk", "Ukrainian"},
        {"vi", "Vietnamese"},    {"hi", "Hindi"},
    }};
    // The codes compare exactly, so a new entry must be in lower case to match the lowered
    // language. Several codes may share a name: "nb", "nn" and "no" all give "Norwegian".
    for (const auto& [code, english] : kLanguages)
        if (code == language)
            return std::string(english);
    return "Unknown";
}

std::string languageOfEnvironment(const std::function<const char*(const char*)>& variable) {
    // An empty value counts as unset: with LC_ALL empty, LC_MESSAGES unset and LANG "de_DE.UTF-8",
    // the answer is "German". The first value that is not empty decides even when its language is
    // not in the table, so LC_ALL "xx" gives "Unknown" whatever LANG says.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* locale = variable(name); locale && *locale)
            return languageOfLocale(locale);
    return "English";
}

}  // namespace platform
