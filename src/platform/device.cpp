#include "platform/device.h"

#include <algorithm>
#include <array>

namespace platform {

bool isLanguageName(std::string_view name) {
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

}  // namespace platform
