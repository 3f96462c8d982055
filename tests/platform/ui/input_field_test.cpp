// A text field on its own: what it takes of typed text, within its limit in characters,
// and how it takes a whole character away.

#include "platform/ui/input_field.h"

#include <gtest/gtest.h>

#include "support/test_engine.h"

namespace {

class Field : public testing::Test {
protected:
    void SetUp() override {
        platform::GameObject& object = run->createObject("Field");
        text = &object.addComponent<platform::Text>();
        field = &object.addComponent<platform::InputField>();
        field->textComponent = text;
        field->characterLimit = 5;
    }
    testing_support::TestEngine run{{}, false};
    platform::Text* text = nullptr;
    platform::InputField* field = nullptr;
};

TEST_F(Field, KeepsWithinItsLimitInCharactersAndLeavesOutControlCharacters) {
    field->append("Ж\n\tя ");
    field->append("日本語です");
    EXPECT_EQ(field->text(), "Жя 日本");
    EXPECT_EQ(text->text, "Жя 日本");
}

TEST_F(Field, BackspaceTakesAWholeCharacterAwayAndNothingFromNothing) {
    field->append("a€");
    field->eraseLast();
    EXPECT_EQ(field->text(), "a");
    field->eraseLast();
    field->eraseLast();
    EXPECT_EQ(field->text(), "");
}

}  // namespace
