/*
 * Presses and typing are queued as they come and acted on in deliver, while the back key is kept
 * as flags that keyHeld reads. A press is judged when it is made; typing is judged at delivery,
 * when the field that takes it is looked up. endFrame clears the flags that last a single frame.
 */
#include "platform/input.h"

#include "platform/ads/ad_network.h"
#include "platform/component.h"
#include "platform/engine.h"
#include "platform/ui/input_field.h"
#include "platform/ui/tap_area.h"
#include "platform/ui/window_animator.h"

namespace platform {

std::string_view describe(InputRefusal refusal) {
    switch (refusal) {
        case InputRefusal::None:
            return "";
        case InputRefusal::AdOnScreen:
            return "ad on screen";
        case InputRefusal::BehindWindow:
            return "behind a window";
        case InputRefusal::WindowClosing:
            return "window closing";
        case InputRefusal::AnotherPress:
            return "another press this frame";
        case InputRefusal::NoTapArea:
            return "no tap area";
    }
    return "";
}

bool Input::adOnScreen() const {
    const AdNetwork* ads = engine_.ads();
    return ads && ads->shownAd();
}

InputRefusal Input::press(Component& target) {
    if (adOnScreen())
        return InputRefusal::AdOnScreen;
    // The checks run from the outermost obstacle inward, and a refused press does not use up the
    // frame's one press.
    const WindowHold hold = windowHold(engine_, target.gameObject());
    if (hold.behindWindow)
        return InputRefusal::BehindWindow;
    if (hold.onClosingWindow)
        return InputRefusal::WindowClosing;
    if (pressedThisFrame_)
        return InputRefusal::AnotherPress;
    pressedThisFrame_ = true;
    pointerDowns_.emplace_back(&target);
    return InputRefusal::None;
}

InputRefusal Input::tapKey() {
    if (adOnScreen())
        return InputRefusal::AdOnScreen;
    TapArea* area = engine_.findComponent<TapArea>();
    if (!area)
        return InputRefusal::NoTapArea;
    // Goes through press, so the tap key obeys the window rules and counts as the frame's press.
    return press(*area);
}

void Input::backKeyDown() {
    // Repeated down events during one hold are ignored, so holding the key cannot go on to close a
    // second ad.
    if (backDown_)
        return;
    backDown_ = true;
    if (adOnScreen()) {
        backTakenByAd_ = true;
        closeAd();
        return;
    }
    backPressedThisFrame_ = true;
}

void Input::backKeyUp() {
    backDown_ = false;
    backTakenByAd_ = false;
}

bool Input::closeAd() {
    AdNetwork* ads = engine_.ads();
    return ads && ads->closeShownAd();
}

bool Input::keyHeld(Key key) const {
    switch (key) {
        case Key::Back:
            // Once the ad closes, adOnScreen turns false while the key may still be down;
            // backTakenByAd_ keeps that same hold from the game.
            return !backTakenByAd_ && !adOnScreen() && (backDown_ || backPressedThisFrame_);
    }
    return false;
}

void Input::endFrame() {
    pressedThisFrame_ = false;
    backPressedThisFrame_ = false;
}

void Input::giveKeyboard(InputField& field) {
    keyboard_ = &field;
}

InputField* Input::typingField() const {
    InputField* field = keyboard_.get();
    // keyboard_ itself is left set, so typing resumes when the obstacle goes, unless a delivered
    // press has taken the keyboard meanwhile.
    if (!field || !field->gameObject().activeInHierarchy() || adOnScreen() ||
        liesBehindWindow(engine_, field->gameObject()) ||
        liesOnClosingWindow(engine_, field->gameObject()))
        return nullptr;
    return field;
}

void Input::type(std::string_view text) {
    // An empty piece means an erased letter, so empty text must not be queued.
    if (!text.empty())
        typed_.emplace_back(text);
}

void Input::eraseLetter() {
    typed_.emplace_back();
}

void Input::deliver() {
    // delivering_ is empty here, so the swap leaves an empty queue for presses made by the
    // handlers; they wait for the next deliver.
    delivering_.swap(pointerDowns_);
    for (Ref<Component>& ref : delivering_) {
        Component* target = ref.get();
        if (!target || !target->gameObject().activeInHierarchy())
            continue;
        // A press elsewhere takes the keyboard away; one on a field gives it back.
        keyboard_ = {};
        if (auto* pointer = dynamic_cast<PointerTarget*>(target))
            pointer->onPointerDown();
    }
    delivering_.clear();
    std::vector<std::string> typed = std::move(typed_);
    typed_.clear();
    // Looked up after the presses, so text typed in the frame that pressed a field reaches it.
    // Without a field the text is dropped, not saved for later.
    InputField* field = typingField();
    if (!field)
        return;
    // Typing "ab", erasing, then typing "c" arrives as "ab", an empty piece and "c", which adds
    // "ac" to the field.
    for (const std::string& piece : typed) {
        if (piece.empty())
            field->eraseLast();
        else
            field->append(piece);
    }
}

}  // namespace platform
