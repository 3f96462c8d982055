// The privacy window's own texts: Russian on a Russian device and English on any other,
// chosen at each lookup; labels bound to a key, in capitals when asked.

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/text.h"
#include "privacy/privacy_policy_localizator.h"
#include "privacy/privacy_policy_localized_text.h"
#include "support/test_engine.h"

namespace starhop {
namespace {

// Checks the window's built-in labels at two levels: the lookup of a key in the device's language,
// and the component that writes the looked-up text into a label. The lookup tests set the device's
// language, ask for a key and then read activeLanguage, which the lookup has updated. The label
// tests build an object with the component, run one frame so that it fills the label, and compare
// the text with the authored one.
struct LookupCase {
    const char* language;
    const char* key;
    const char* text;
    const char* activeLanguage;
};

class PrivacyTexts : public testing::TestWithParam<LookupCase> {};

TEST_P(PrivacyTexts, FollowTheDeviceLanguage) {
    const LookupCase& c = GetParam();
    testing_support::TestEngine run;
    run.device.languageName = c.language;
    EXPECT_EQ(PrivacyPolicyLocalizator::GetTextValue(c.key), c.text);
    // Must come after the lookup above, which is what chooses the language.
    EXPECT_EQ(PrivacyPolicyLocalizator::activeLanguage.get(), c.activeLanguage);
}

// Each of the five keys appears in Russian and in English. German, French and ChineseSimplified
// have no texts here and fall back to "en".
INSTANTIATE_TEST_SUITE_P(
    Table, PrivacyTexts,
    testing::Values(LookupCase{"Russian", "Agree", "Принять", "ru"},
                    LookupCase{"German", "Agree", "Agree", "en"},
                    LookupCase{"French", "Agree", "Agree", "en"},
                    LookupCase{"English", "Agree", "Agree", "en"},
                    LookupCase{"ChineseSimplified", "Waiver", "Waiver", "en"},
                    LookupCase{"Russian", "Waiver", "Отказ", "ru"},
                    LookupCase{"Russian", "PrivacyPolicyTitle", "Политика конфиденциальности",
                               "ru"},
                    LookupCase{"English", "PrivacyPolicyTitle", "Privacy policy", "en"},
                    LookupCase{"Russian", "PersonalizedAds", "Персонализированная реклама", "ru"},
                    LookupCase{"English", "PersonalizedAds", "Personalized ads", "en"},
                    LookupCase{"Russian", "Loading", "Загрузка...", "ru"},
                    LookupCase{"English", "Loading", "Loading...", "en"}));

TEST(PrivacyTexts, TheLanguageIsChosenAgainAtEveryLookup) {
    testing_support::TestEngine run;
    run.device.languageName = "Russian";
    EXPECT_EQ(PrivacyPolicyLocalizator::GetTextValue("Agree"), "Принять");
    // The same engine goes on running, so a language remembered from the first lookup would still
    // give the Russian text.
    run.device.languageName = "German";
    EXPECT_EQ(PrivacyPolicyLocalizator::GetTextValue("Agree"), "Agree");
    EXPECT_EQ(PrivacyPolicyLocalizator::activeLanguage.get(), "en");
}

TEST(PrivacyTexts, AnUnknownKeyGivesTheEmptyTextAndOneLogLine) {
    testing_support::TestEngine run;
    EXPECT_EQ(PrivacyPolicyLocalizator::GetTextValue("Close"), "");
    const auto lines = run.trace.events("log");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["level"], "error");
    EXPECT_NE(std::string(lines[0]["text"]).find("\"Close\""), std::string::npos);
}

class Label : public testing::Test {
protected:
    // The key and the capitals flag are set after the component is added, which works because the
    // label is filled in the first frame and not on adding. Without withText the object has no
    // Text at all.
    PrivacyPolicyLocalizedText& label(const std::string& key, bool upper, bool withText = true) {
        platform::GameObject& object = run->createObject("Label");
        if (withText)
            object.addComponent<platform::Text>().text = "authored";
        auto& bound = object.addComponent<PrivacyPolicyLocalizedText>();
        bound.key = key;
        bound.ToUpper = upper;
        return bound;
    }
    // Needs a label built with its Text; getComponent gives null for one without.
    std::string shown(const PrivacyPolicyLocalizedText& bound) {
        return bound.getComponent<platform::Text>()->text;
    }

    testing_support::TestEngine run;
};

TEST_F(Label, ShowsItsTextBeforeItsFirstFrame) {
    auto& agree = label("Agree", false);
    EXPECT_EQ(shown(agree), "authored");
    run.frames(1);
    EXPECT_EQ(shown(agree), "Agree");
}

TEST_F(Label, InCapitalsWhenAsked) {
    auto& english = label("PrivacyPolicyTitle", true);
    run.frames(1);
    EXPECT_EQ(shown(english), "PRIVACY POLICY");
    run.device.languageName = "Russian";
    // Looks the text up again in the new language with no frame run. The capitals must cover
    // Cyrillic letters too, not just the Latin ones.
    english.UpdateText();
    EXPECT_EQ(shown(english), "ПОЛИТИКА КОНФИДЕНЦИАЛЬНОСТИ");
}

// Unlike an empty key, an unknown one overwrites the authored text with the lookup's empty result.
TEST_F(Label, AnUnknownKeyEmptiesTheLabel) {
    auto& unknown = label("NoSuchKey", false);
    run.frames(1);
    EXPECT_EQ(shown(unknown), "");
}

TEST_F(Label, AnEmptyKeyOrAnObjectWithoutALabelIsLeftAlone) {
    // With no key the capitals flag has no effect either: "authored" stays in small letters, and
    // no lookup error is logged.
    auto& empty = label("", true);
    auto& bare = label("Agree", true, false);
    run.frames(1);
    EXPECT_EQ(shown(empty), "authored");
    EXPECT_EQ(bare.getComponent<platform::Text>(), nullptr);
    EXPECT_TRUE(run.trace.events("log").empty());
}

}  // namespace
}  // namespace starhop
