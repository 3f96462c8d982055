// The rate window's comment field in the shipped scene: a press gives it the keyboard, the
// typed text shows in place of the hint, Backspace takes letters away, and Send thanks the
// player; nothing is typed into a field that has not been pressed or can no longer be.

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/ui/input_field.h"
#include "support/screen_layouts.h"

namespace {

using screen_layouts::ScreenRun;

const screen_layouts::GameScreen& lowRating() {
    for (const auto& screen : screen_layouts::gameScreens())
        if (screen.name == "rate after a low rating")
            return screen;
    // Thrown while the fixture's `run` member is being built, so a renamed screen fails each test
    // here before its body starts.
    throw std::logic_error("no low rating screen");
}

class Comment : public testing::Test {
protected:
    platform::InputField& field() {
        auto* found = run.engine().findComponent<platform::InputField>();
        EXPECT_NE(found, nullptr);
        return *found;
    }
    // The frame after the press lets it take effect; typing sent before that would not reach the
    // field.
    void pressField() {
        ASSERT_EQ(run.engine().input().press(field()), platform::InputRefusal::None);
        run.frames(1);
    }
    const platform::GameObject& hint() { return *field().placeholder; }

    ScreenRun run{lowRating()};
};

TEST_F(Comment, TypedTextShowsInPlaceOfTheHintAndBackspaceTakesLettersAway) {
    ASSERT_TRUE(field().gameObject().activeInHierarchy()) << "a low rating shows the field";
    EXPECT_TRUE(hint().activeSelf());
    pressField();
    EXPECT_EQ(run.engine().input().typingField(), &field());
    run.engine().input().type("Plus ");
    // The last letter, é, takes two bytes in UTF-8. One eraseLetter() must remove both, leaving
    // "Plus rapide" and no broken half of a character.
    run.engine().input().type("rapide\xC3\xA9");
    run.engine().input().eraseLetter();
    run.frames(1);
    EXPECT_EQ(field().text(), "Plus rapide");
    EXPECT_EQ(field().textComponent->text, "Plus rapide");
    EXPECT_FALSE(hint().activeSelf());
    // "Plus rapide" has 11 letters, counting the space, so this empties the field exactly and the
    // hint must come back.
    for (int i = 0; i < 11; ++i)
        run.engine().input().eraseLetter();
    run.frames(1);
    EXPECT_EQ(field().text(), "");
    EXPECT_TRUE(hint().activeSelf());
}

TEST_F(Comment, CountsTheLettersTypedAgainstItsLimitAndShowsWhenItIsFull) {
    platform::InputField& typed = field();
    ASSERT_NE(typed.counter.get(), nullptr) << "the field shows its limit";
    const platform::Color normal = typed.counter->color;
    pressField();
    run.engine().input().type("Plus rapide");
    run.frames(1);
    EXPECT_EQ(typed.counter->text, "11 / " + std::to_string(typed.characterLimit));
    EXPECT_EQ(typed.counter->color, normal);
    // With 11 letters already in, this offers 11 more than fit. The counter must stop at the
    // limit, as in "limit / limit", and turn to fullColor.
    run.engine().input().type(std::string(static_cast<std::size_t>(typed.characterLimit), 'a'));
    run.frames(1);
    EXPECT_EQ(typed.counter->text,
              std::to_string(typed.characterLimit) + " / " + std::to_string(typed.characterLimit));
    EXPECT_EQ(typed.counter->color, typed.fullColor) << "full: the refusal shows";
    // One letter below the limit is enough for the normal colour to return, so the warning follows
    // the current length and does not stick.
    run.engine().input().eraseLetter();
    run.frames(1);
    EXPECT_EQ(typed.counter->color, normal);
    EXPECT_TRUE(typed.textComponent->keepEnd) << "a long comment scrolls within its field";
}

// Covers both sides of the focus: text sent before the first press is dropped, and so is text sent
// after another button has taken the press. The field stays empty each time and typingField() ends
// up null.
TEST_F(Comment, TakesNoTypingUntilPressedNorAfterAPressElsewhere) {
    run.engine().input().type("lost");
    run.frames(1);
    EXPECT_EQ(field().text(), "");
    pressField();
    run.press("Rate.OnClickStar");  // the first star again: the field keeps its place
    run.engine().input().type("lost too");
    run.frames(1);
    EXPECT_EQ(field().text(), "");
    EXPECT_EQ(run.engine().input().typingField(), nullptr);
}

// Comparing the whole toast list proves that a single thank-you was shown. Sending must also
// release the keyboard, and the text must not survive into the next opening.
TEST_F(Comment, SendClosesTheWindowAndThanksThePlayerAndTheNextOpenIsEmpty) {
    pressField();
    run.engine().input().type("More planets");
    run.frames(1);
    run.press("Rate.CloseWithShowedComment");
    EXPECT_EQ(run.run().device.toasts, (std::vector<std::string>{"Thank you for your feedback!"}));
    EXPECT_EQ(run.engine().input().typingField(), nullptr);
    run.press("Rate.Open");
    // The field belongs to a low rating, so the star is pressed again before the field and its
    // hint are looked at.
    run.press("Rate.OnClickStar");
    EXPECT_EQ(field().text(), "");
    EXPECT_TRUE(hint().activeSelf());
}

}  // namespace
