// The device language of a desktop: a POSIX locale read as the language a phone set to it
// reports, from the first of LC_ALL, LC_MESSAGES and LANG that is set.

#include "platform/device.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>

namespace {

// One case: a POSIX locale string and the language name expected for it.
struct Locale {
    const char* locale;
    const char* language;
};

class LocaleLanguage : public ::testing::TestWithParam<Locale> {};

TEST_P(LocaleLanguage, IsTheLanguageAPhoneReports) {
    const std::string language = platform::languageOfLocale(GetParam().locale);
    EXPECT_EQ(language, GetParam().language);
    // Every expected name must also be one isLanguageName accepts, and that includes "Unknown",
    // the result for eo and sw_KE.
    EXPECT_TRUE(platform::isLanguageName(language)) << language;
}

// The region decides only among the Chinese cases: CN and SG give Simplified, TW and HK
// Traditional, and a bare zh plain Chinese. The codeset and the @ modifier change nothing, and
// RU_ru shows that letter case does not matter either.
INSTANTIATE_TEST_SUITE_P(
    Locales, LocaleLanguage,
    ::testing::Values(
        Locale{"ru_RU.UTF-8", "Russian"}, Locale{"de_DE", "German"},
        Locale{"de_AT.UTF-8@euro", "German"}, Locale{"fr_CA.utf8", "French"},
        Locale{"en_US.UTF-8", "English"}, Locale{"en_GB", "English"}, Locale{"pt_BR", "Portuguese"},
        Locale{"pt_PT.UTF-8", "Portuguese"}, Locale{"es_MX.UTF-8", "Spanish"},
        Locale{"ja_JP.eucJP", "Japanese"}, Locale{"id_ID", "Indonesian"},
        Locale{"in_ID", "Indonesian"}, Locale{"vi_VN.UTF-8", "Vietnamese"}, Locale{"zh", "Chinese"},
        Locale{"zh.UTF-8", "Chinese"}, Locale{"zh_CN.UTF-8", "ChineseSimplified"},
        Locale{"zh_SG", "ChineseSimplified"}, Locale{"zh_TW.UTF-8", "ChineseTraditional"},
        Locale{"zh_HK", "ChineseTraditional"}, Locale{"ko_KR.UTF-8", "Korean"},
        Locale{"ar", "Arabic"}, Locale{"ar_EG.UTF-8", "Arabic"}, Locale{"he_IL", "Hebrew"},
        Locale{"uk_UA.UTF-8", "Ukrainian"}, Locale{"nb_NO", "Norwegian"},
        Locale{"sr_RS@latin", "SerboCroatian"}, Locale{"RU_ru", "Russian"}, Locale{"C", "English"},
        Locale{"C.UTF-8", "English"}, Locale{"POSIX", "English"}, Locale{"", "English"},
        Locale{"eo", "Unknown"}, Locale{"sw_KE", "Unknown"}),
    [](const auto& testInfo) {
        // Test names in gtest may hold only letters, digits and underscores, so de_AT.UTF-8@euro
        // becomes de_AT_UTF_8_euro. The empty locale would leave an empty name, hence "Empty".
        std::string name;
        // The cast is needed because isalnum is undefined for a negative char.
        for (char c : std::string(testInfo.param.locale))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name.empty() ? std::string("Empty") : name;
    });

// A variable missing from the map is not set; one mapped to "" is set but empty.
struct Environment {
    const char* name;
    std::map<std::string, std::string> variables;
    const char* language;
};

class EnvironmentLanguage : public ::testing::TestWithParam<Environment> {};

TEST_P(EnvironmentLanguage, ComesFromTheFirstVariableThatIsSet) {
    const auto& variables = GetParam().variables;
    // Answers as getenv does, with null for a variable that is not set. The pointer leads into the
    // test parameter's own map, which outlives the call.
    auto read = [&](const char* name) -> const char* {
        auto found = variables.find(name);
        return found == variables.end() ? nullptr : found->second.c_str();
    };
    EXPECT_EQ(platform::languageOfEnvironment(read), GetParam().language);
}

// An empty value passes the choice on to the next variable, but "C" counts as a real one: with
// LC_ALL=C the Russian LANG is never reached and the result is English.
INSTANTIATE_TEST_SUITE_P(
    Variables, EnvironmentLanguage,
    ::testing::Values(
        Environment{"None", {}, "English"},
        Environment{"LangOnly", {{"LANG", "ru_RU.UTF-8"}}, "Russian"},
        Environment{"MessagesOverLang",
                    {{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "de_DE.UTF-8"}},
                    "German"},
        Environment{"AllOverEverything",
                    {{"LANG", "en_US"}, {"LC_MESSAGES", "de_DE"}, {"LC_ALL", "ja_JP.UTF-8"}},
                    "Japanese"},
        Environment{"EmptyOnesAreSkipped",
                    {{"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", "vi_VN"}},
                    "Vietnamese"},
        Environment{"CIsEnglish", {{"LC_ALL", "C"}, {"LANG", "ru_RU.UTF-8"}}, "English"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
