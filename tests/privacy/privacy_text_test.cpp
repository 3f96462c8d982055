// The privacy window's longer texts, the policy and the accept box's label: the game's own
// texts in every language of the locales, shown in the device's language beside the
// window's built-in labels, which stay as they are; English where there is nothing else.

#include "privacy/privacy_text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/ui/text.h"
#include "privacy/privacy_policy_localizator.h"
#include "support/test_engine.h"

namespace starhop {
namespace {

const std::filesystem::path kAssets = STARHOP_ASSETS_DIR;

nlohmann::json readJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

const nlohmann::json& privacyTexts() {
    static const nlohmann::json texts = readJson(kAssets / "privacy_texts.json");
    return texts;
}

// The text an object of the shipped privacy window was authored with.
std::string authored(const std::string& id) {
    const nlohmann::json scene = readJson(kAssets / "scenes/race/privacy.json");
    for (const auto& object : scene["objects"])
        if (object["id"] == id)
            for (const auto& component : object["components"])
                if (component["type"] == "Text")
                    return component["fields"]["text"];
    ADD_FAILURE() << "no label " << id;
    return {};
}

TEST(PrivacyTextFile, HoldsThePolicyAndTheAcceptLabelInEveryLanguageOfTheLocales) {
    const nlohmann::json locales = readJson(kAssets / "locales.json");
    const nlohmann::json& texts = privacyTexts();
    ASSERT_EQ(texts.size(), locales.size());
    for (const auto& [language, _] : locales.items()) {
        ASSERT_TRUE(texts.contains(language)) << language;
        for (const char* key : {"PolicyText", "AcceptPolicy"}) {
            ASSERT_TRUE(texts[language].contains(key)) << language << " " << key;
            EXPECT_FALSE(texts[language][key].get<std::string>().empty()) << language << key;
        }
    }
    // The window reads the same without the file as with it on an English device.
    EXPECT_EQ(texts["en"]["PolicyText"], authored("privacyText"));
    EXPECT_EQ(texts["en"]["AcceptPolicy"], authored("privacyAgreeLabel"));
}

struct DeviceCase {
    const char* device;
    const char* language;  // of the file
    const char* agree;     // the built-in label beside it
};

class PrivacyTextLabel : public testing::TestWithParam<DeviceCase> {
protected:
    std::string shown(const std::string& key) {
        platform::GameObject& object = run->createObject("Label");
        auto& label = object.addComponent<platform::Text>();
        label.text = "authored";
        object.addComponent<PrivacyText>().key = key;
        run.frames(1);
        return label.text;
    }

    testing_support::TestEngine run;
};

TEST_P(PrivacyTextLabel, ShowsTheGamesOwnTextInTheDevicesLanguage) {
    const DeviceCase& c = GetParam();
    run.device.languageName = c.device;
    EXPECT_EQ(shown("PolicyText"), privacyTexts()[c.language]["PolicyText"]);
    EXPECT_EQ(shown("AcceptPolicy"), privacyTexts()[c.language]["AcceptPolicy"]);
    EXPECT_EQ(PrivacyPolicyLocalizator::GetTextValue("Agree"), c.agree);
    EXPECT_TRUE(run.trace.events("log").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Devices, PrivacyTextLabel,
    testing::Values(DeviceCase{"Russian", "ru", "Принять"}, DeviceCase{"German", "de", "Agree"},
                    DeviceCase{"Japanese", "ja", "Agree"}, DeviceCase{"Chinese", "cn", "Agree"},
                    DeviceCase{"Vietnamese", "vi", "Agree"}, DeviceCase{"Italian", "en", "Agree"}),
    [](const auto& testInfo) { return std::string(testInfo.param.device); });

TEST_F(PrivacyTextLabel, AKeyTheFileLacksKeepsTheAuthoredTextAndSaysSo) {
    run.device.languageName = "French";
    EXPECT_EQ(shown("NoSuchText"), "authored");
    const auto lines = run.trace.events("log");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["level"], "error");
    EXPECT_NE(std::string(lines[0]["text"]).find("\"NoSuchText\""), std::string::npos);
    EXPECT_NE(std::string(lines[0]["text"]).find("\"fr\""), std::string::npos);
}

}  // namespace
}  // namespace starhop
