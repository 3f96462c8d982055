#pragma once
// The privacy window's own texts: a small table built into the program, in Russian and
// English, apart from the game's text file, so that the window reads right even when that
// file is missing or broken. Every lookup follows the device language as it is then.

#include <map>
#include <string>
#include <string_view>

#include "platform/class_wide.h"
#include "platform/component.h"

namespace starhop {

class PrivacyPolicyLocalizator : public platform::Component {
public:
    // Language tags of the maker's games; the lookup uses none of them.
    // clang-format off
    enum class Language {
        ENG = 0, RUS = 1, DE = 2, ES = 3, PT = 4, FR = 5, JPN = 6, CHN = 7,
        KOR = 8, IND = 9, VIE = 10, THI = 11, ITA = 12, ARA = 13, TUR = 14, HIN = 15,
        PHI = 16, PER = 17, POL = 18, CZH = 19, RUM = 20, NLD = 21, GRE = 22, SLO = 23,
        HEB = 24, SER = 25, BOL = 26, VEN = 27, LAT = 28, LIT = 29, EST = 30, SLV = 31,
        FIN = 32, SCR = 33, DAN = 34, SWE = 35, ARM = 36, KZH = 37, UZB = 38, MON = 39,
    };
    // clang-format on

    // The language of the last lookup.
    static inline platform::ClassWide<std::string> activeLanguage{"en"};

    // The text of `key` in Russian on a Russian device, else in English. A key outside the
    // table gives the empty text and a developer error line.
    static std::string GetTextValue(std::string_view key);

private:
    using Texts = std::map<std::string, std::string, std::less<>>;
    static const std::map<std::string, Texts, std::less<>>& _localizedTexts();
};

}  // namespace starhop
