// The text table: texts by language and key from the locales file, and the empty text,
// never the key, for whatever the table lacks.

#include "localization/localizator.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cassert>
#include <filesystem>
#include <fstream>
#include <string>

#include "services/video_ads.h"
#include "support/test_engine.h"

namespace {

using starhop::Localizator;

class TextTable : public ::testing::Test {
protected:
    TextTable() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "starhop-locales-XXXXXX").string();
        [[maybe_unused]] const char* made = ::mkdtemp(pattern.data());
        assert(made != nullptr);
        dir = pattern;
    }
    ~TextTable() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path file(const std::string& text) const {
        std::ofstream(dir / "locales.json") << text;
        return dir / "locales.json";
    }
    std::vector<std::string> errors() const {
        std::vector<std::string> lines;
        for (const auto& line : run.trace.events("log"))
            if (line["level"] == "error")
                lines.push_back(line["text"]);
        return lines;
    }

    std::filesystem::path dir;
    testing_support::TestEngine run;
};

TEST_F(TextTable, GivesTheTextOfTheActiveLanguageAndEmptyTextForAMissingKeyOrLanguage) {
    Localizator::InitilizeDictionary(file(R"({"en": {"hi": "Hello", "bye": "Bye"},
                                              "ru": {"hi": "Привет"}})"));
    EXPECT_EQ(Localizator::GetTextValue("hi"), "Hello");
    EXPECT_EQ(Localizator::GetTextValue("hi", "ru"), "Привет");
    Localizator::activeLanguage = std::string("ru");
    EXPECT_EQ(Localizator::GetTextValue("bye"), "") << "never the English text";
    EXPECT_EQ(Localizator::GetTextValue("hi", "de"), "");
    EXPECT_EQ(Localizator::GetTextValue("", "en"), "");
    EXPECT_TRUE(errors().empty());
    const auto lines = run.trace.events("log");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back()["text"], "localization: no text for \"\" in \"en\"");
}

TEST_F(TextTable, AFaultInTheFileEndsTheReadingAndKeepsWhatCameBefore) {
    Localizator::InitilizeDictionary(file(R"({"en": {"hi": "Hello", "count": 3, "bye": "Bye"}})"));
    EXPECT_EQ(Localizator::GetTextValue("hi"), "Hello");
    EXPECT_EQ(Localizator::GetTextValue("bye"), "");
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("en.count: expected a text, got 3"), std::string::npos)
        << errors()[0];
}

TEST_F(TextTable, AMissingOrBrokenFileLeavesEveryTextEmpty) {
    Localizator::InitilizeDictionary(dir / "absent.json");
    EXPECT_EQ(Localizator::GetTextValue("hi"), "");
    Localizator::InitilizeDictionary(file("{\"en\": "));
    EXPECT_EQ(Localizator::GetTextValue("hi"), "");
    ASSERT_EQ(errors().size(), 2u);
    EXPECT_NE(errors()[0].find("absent.json is missing"), std::string::npos) << errors()[0];
    EXPECT_NE(errors()[1].find("not valid JSON"), std::string::npos) << errors()[1];
}

TEST_F(TextTable, TheShippedFileIsReadAtTheFirstLookupAndHoldsTheNoVideoNotice) {
    EXPECT_NE(Localizator::GetTextValue(starhop::VideoAds::notReadyKey), "");
    EXPECT_EQ(Localizator::GetTextValue("Language"), "English");
    EXPECT_TRUE(errors().empty());
}

}  // namespace
