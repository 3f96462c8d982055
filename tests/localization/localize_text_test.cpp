// Labels bound to the text table and the manager that chooses their language: a label
// shows its key's text when enabled and when the language is chosen again, in capitals if
// asked, keeps its authored text without a key; the device language picks the code.

#include "localization/localize_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "localization/locales_fixture.h"
#include "localization/localization_manager.h"
#include "localization/localizator.h"
#include "platform/ui/text.h"
#include "support/test_engine.h"

namespace {

using starhop::LocalizationManager;
using starhop::Localizator;
using starhop::LocalizeText;

// The tests build labels, and mostly a LocalizationManager, as unborn objects, set the device's
// language, and then bring the scene to life and compare what each label shows. The language
// travels from the device's name through languageCodeOfDevice into Localizator::activeLanguage,
// and labels fetch their key's text for it. The device language must be set before the manager
// comes to life. Most tests share this table, where "only" exists in English alone and "shout" has
// mixed case, so capitals can come only from the label's own setting.
constexpr const char* kTexts = R"({
  "en": {"start": "Start", "win": "You win", "only": "English only", "shout": "wIn"},
  "ru": {"start": "Старт", "win": "Победа!", "shout": "пОбЕдА"},
  "de": {"start": "Start", "win": "Gewonnen!", "shout": "größe"},
  "vi": {"start": "Bắt đầu", "win": "Bạn đã thắng!", "shout": "tiếng việt"}
})";

class Labels : public ::testing::Test {
protected:
    // The table is filled before any label exists; otherwise the first lookup would load the
    // shipped file instead of these texts.
    Labels() { Localizator::ReadAtProgramStart(locales.write(kTexts)); }

    // A label on its own object, unborn until the scene comes to life.
    platform::Text& label(const std::string& key, bool upperCase = false, bool active = true) {
        // The object stays unborn while its components are set up, so key and upperCase are in
        // place before the label is first enabled.
        platform::GameObject& object = run->createUnbornObject("Label " + key);
        object.setActive(active);
        auto& text = object.addComponent<platform::Text>();
        // A marker that no table contains: finding it later proves that nothing has written to the
        // label.
        text.text = "authored";
        auto& bound = object.addComponent<LocalizeText>();
        bound.key = key;
        bound.upperCase = upperCase;
        return text;
    }
    // The place of this call among the label() calls matters, because it sets where the manager
    // stands in the order of creation.
    void manager() {
        run->createUnbornObject("LocalizationManager").addComponent<LocalizationManager>();
    }

    testing_support::LocalesFile locales;
    testing_support::TestEngine run;
};

TEST_F(Labels, ShowTheirKeysTextWhenEnabled) {
    platform::Text& start = label("start");
    platform::Text& win = label("win");
    run->bringToLife();
    EXPECT_EQ(start.text, "Start");
    EXPECT_EQ(win.text, "You win");
}

// With a manager present and the language changed to Russian, neither enabling nor the manager's
// rewrite may touch a label without a key.
TEST_F(Labels, WithoutAKeyKeepTheirAuthoredText) {
    platform::Text& plain = label("");
    manager();
    run.device.languageName = "Russian";
    run->bringToLife();
    EXPECT_EQ(plain.text, "authored");
}

TEST_F(Labels, InCapitalsWhateverCaseTheFileUses) {
    run.device.languageName = "Russian";
    platform::Text& shout = label("shout", true);
    platform::Text& quiet = label("win");
    manager();
    run->bringToLife();
    EXPECT_EQ(shout.text, "ПОБЕДА");
    EXPECT_EQ(quiet.text, "Победа!");
}

// The authored text is overwritten with nothing, so a gap in a translation shows as a blank label.
TEST_F(Labels, AKeyMissingInTheActiveLanguageShowsEmptyTextNotTheEnglishOne) {
    run.device.languageName = "Russian";
    platform::Text& only = label("only");
    manager();
    run->bringToLife();
    EXPECT_EQ(only.text, "");
}

TEST_F(Labels, AnObjectWithoutATextLabelIsLeftAlone) {
    auto& bound = run->createUnbornObject("No label").addComponent<LocalizeText>();
    bound.key = "start";
    run->bringToLife();
    // Called once more by hand, so both enabling and a direct update are shown to cope without a
    // Text, and neither adds one.
    bound.UpdateText();
    EXPECT_EQ(bound.gameObject().getComponent<platform::Text>(), nullptr);
}

// Covers three moments: a label created before the manager, one created after it, and one whose
// object is inactive. The manager's rewrite passes over the inactive one, which keeps its authored
// text until setActive(true) enables it and it fetches the Vietnamese text at once, without a
// frame in between.
TEST_F(Labels, TheManagerRewritesEveryActiveLabelAndAHiddenOneUpdatesWhenShown) {
    run.device.languageName = "Vietnamese";
    platform::Text& before = label("start");  // enabled while the language is still "en"
    platform::Text& hidden = label("win", true, false);
    manager();
    platform::Text& after = label("shout", true);
    run->bringToLife();
    EXPECT_EQ(Localizator::activeLanguage.get(), "vi");
    EXPECT_EQ(before.text, "Bắt đầu");
    EXPECT_EQ(after.text, "TIẾNG VIỆT");
    EXPECT_EQ(hidden.text, "authored");
    hidden.gameObject().setActive(true);
    EXPECT_EQ(hidden.text, "BẠN ĐÃ THẮNG!");
}

TEST_F(Labels, ASceneLoadedTwiceDetectsTheLanguageAgainWithoutReadingTheTableAgain) {
    std::vector<platform::Text*> shown;
    // Runs again at every load, so each load adds a new label to the list; only the latest, at the
    // back, is looked at.
    run->setScenes({"race"}, [&](platform::Engine& engine, int, const std::string&) {
        engine.createUnbornObject("LocalizationManager").addComponent<LocalizationManager>();
        platform::GameObject& object = engine.createUnbornObject("Label");
        shown.push_back(&object.addComponent<platform::Text>());
        object.addComponent<LocalizeText>().key = "win";
    });
    run.device.languageName = "Russian";
    run->loadScene(0);
    run.frames(1);
    EXPECT_EQ(shown.back()->text, "Победа!");

    // The file on disk now says "geändert", so "Gewonnen!" below can come only from the table
    // already in memory.
    locales.write(R"({"en": {"win": "changed"}, "de": {"win": "geändert"}})");
    run.device.languageName = "German";
    run->loadScene(0);
    run.frames(1);
    EXPECT_EQ(Localizator::activeLanguage.get(), "de");
    EXPECT_EQ(shown.back()->text, "Gewonnen!") << "the table of the run's start";
    int reads = 0;
    // Each comparison adds 0 or 1, which makes the sum the number of log lines that report a
    // reading of the file.
    for (const auto& line : run.trace.events("log"))
        reads += line["text"].get<std::string>().find("languages read from") != std::string::npos;
    EXPECT_EQ(reads, 1);
}

struct DeviceLanguage {
    const char* device;
    const char* code;
};

class DeviceLanguageTable : public ::testing::TestWithParam<DeviceLanguage> {};

TEST_P(DeviceLanguageTable, GivesTheTextTablesCode) {
    EXPECT_EQ(starhop::languageCodeOfDevice(GetParam().device), GetParam().code);
}

// Ten device names have a code of their own; any other name tried here gives "en". Names are
// compared whole: "Chinese" gives "cn", but "ChineseSimplified" falls back to English.
INSTANTIATE_TEST_SUITE_P(
    Languages, DeviceLanguageTable,
    ::testing::Values(DeviceLanguage{"Chinese", "cn"}, DeviceLanguage{"English", "en"},
                      DeviceLanguage{"French", "fr"}, DeviceLanguage{"German", "de"},
                      DeviceLanguage{"Indonesian", "id"}, DeviceLanguage{"Japanese", "ja"},
                      DeviceLanguage{"Portuguese", "pt"}, DeviceLanguage{"Russian", "ru"},
                      DeviceLanguage{"Spanish", "es"}, DeviceLanguage{"Vietnamese", "vi"},
                      DeviceLanguage{"ChineseSimplified", "en"},
                      DeviceLanguage{"ChineseTraditional", "en"}, DeviceLanguage{"Arabic", "en"},
                      DeviceLanguage{"Korean", "en"}, DeviceLanguage{"Hebrew", "en"},
                      DeviceLanguage{"Unknown", "en"}, DeviceLanguage{"", "en"}),
    [](const auto& testInfo) {
        // A parameterised test needs a non-empty name, so the case with an empty device name gets
        // one here.
        const std::string name = testInfo.param.device;
        return name.empty() ? std::string("Empty") : name;
    });

// The table does hold "ar" texts, yet the device's language still becomes "en": the choice of code
// does not depend on which languages the file offers.
TEST(LocalizationManager, AnArabicDeviceGetsEnglishTexts) {
    testing_support::LocalesFile locales;
    testing_support::TestEngine run;
    Localizator::ReadAtProgramStart(
        locales.write(R"({"en": {"win": "You win"}, "ar": {"win": "abc"}})"));
    run.device.languageName = "Arabic";
    run->createUnbornObject("LocalizationManager").addComponent<LocalizationManager>();
    run->bringToLife();
    EXPECT_EQ(Localizator::activeLanguage.get(), "en");
    EXPECT_EQ(Localizator::GetTextValue("win"), "You win");
}

}  // namespace
