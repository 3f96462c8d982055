// The shipped locales file: every language of the device-language table holds every key
// of English as a text of its own, and every label of the race scene names a key it has.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "localization/localizator.h"
#include "support/test_engine.h"

namespace {

const std::filesystem::path kAssets = STARHOP_ASSETS_DIR;

// A file that can't be opened reads as empty input, on which parse() throws, so a wrong path fails
// the test instead of passing as an empty document.
nlohmann::ordered_json readJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::ordered_json::parse(in);
}

TEST(ShippedLocales, EveryLanguageHoldsEveryKeyOfEnglishAsANonEmptyText) {
    const nlohmann::ordered_json locales = readJson(kAssets / "locales.json");
    // The check must come first: operator[] on a const document requires the key to exist.
    ASSERT_TRUE(locales.contains("en"));
    const auto& english = locales["en"];
    for (const char* code : {"cn", "en", "fr", "de", "id", "ja", "pt", "ru", "es", "vi"}) {
        ASSERT_TRUE(locales.contains(code)) << code;
        const auto& texts = locales[code];
        ASSERT_TRUE(texts.is_object()) << code;
        for (const auto& [key, text] : english.items()) {
            ASSERT_TRUE(texts.contains(key)) << code << " lacks " << key;
            ASSERT_TRUE(texts[key].is_string()) << code << "." << key;
            EXPECT_FALSE(texts[key].get<std::string>().empty()) << code << "." << key;
        }
        // The reverse direction: together with the loop above, it makes each language's key set
        // equal to that of English, so a misspelt key shows up as an extra one.
        for (const auto& [key, text] : texts.items())
            EXPECT_TRUE(english.contains(key)) << code << "." << key << " is not an English key";
        // English would be compared with itself, so it is skipped. For the rest, an equal
        // "Language" text means the English name was left in place.
        if (std::string(code) != "en") {
            EXPECT_NE(texts["Language"], english["Language"]) << code << " names itself";
        }
    }
}

TEST(ShippedLocales, ReadsWithoutAFaultAndGivesEachLanguageItsName) {
    testing_support::TestEngine run;
    starhop::Localizator::ReadAtProgramStart(kAssets / "locales.json");
    // The comparison includes order: the names follow the same sequence as the codes in the test
    // above, from cn to vi.
    EXPECT_EQ(
        starhop::Localizator::GetLanguages(),
        (std::vector<std::string>{"中文", "ENGLISH", "FRANÇAIS", "DEUTSCH", "BAHASA INDONESIA",
                                  "日本語", "PORTUGUÊS", "РУССКИЙ", "ESPAÑOL", "TIẾNG VIỆT"}));
    // Faults in reading are looked for in the trace as log events of level "error", with their
    // text shown on failure.
    for (const auto& line : run.trace.events("log"))
        EXPECT_NE(line["level"], "error") << line["text"];
}

// The race scene and its included files, as the scene loader finds them.
void collectKeys(const std::filesystem::path& scene, std::set<std::string>& keys) {
    // Includes are followed to any depth into the one shared set, so a key used in several files
    // counts once. Scene files must not include each other in a circle.
    const nlohmann::ordered_json document = readJson(scene);
    for (const auto& included : document.value("include", nlohmann::ordered_json::array()))
        collectKeys(kAssets / "scenes" / (included.get<std::string>() + ".json"), keys);
    for (const auto& object : document["objects"])
        for (const auto& component : object.value("components", nlohmann::ordered_json::array()))
            if (component["type"] == "LocalizeText")
                keys.insert(component["fields"].value("key", ""));
}

TEST(ShippedLocales, HoldsTheKeyOfEveryLabelOfTheRaceScene) {
    std::set<std::string> keys;
    collectKeys(kAssets / "scenes" / "race.json", keys);
    // A label without a key was collected as "", which names no text to look up.
    keys.erase("");
    // Without this lower bound, a collection that found no labels would let the loop below pass
    // without checking anything.
    EXPECT_GE(keys.size(), 11u);
    const nlohmann::ordered_json english = readJson(kAssets / "locales.json")["en"];
    for (const std::string& key : keys)
        EXPECT_TRUE(english.contains(key)) << key;
}

}  // namespace
