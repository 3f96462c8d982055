#pragma once
// The one gate of the frame's input. Every backend and the runner hand their input here:
// pointers going down on widgets, the tap key, the back key and the full-screen ad's close
// button. The gate decides, as a phone would, where each goes:
//
//                        ad on screen     window open                nothing open
//   press on a widget    refused          only widgets on its panel  taken
//                                         (a closing window: none)
//   tap key              refused          refused                    the race's tap area
//   back key             closes the ad    the game sees it held      the game sees it held
//   ad's close button    closes the ad    -                          -
//   typing               refused          only a field on its panel  the field
//
// Typing goes to the text field that a press gave the keyboard, until a press lands
// elsewhere or the field can no longer be pressed; the backend shows its keyboard (a
// phone's on-screen keyboard) meanwhile.
// At most one press is taken per frame: a second finger in the same frame is turned away,
// so that two buttons of one window never both act. Presses are delivered in the input
// step of the frame; a press that the gate turns away says why.

#include <string>
#include <string_view>
#include <vector>

#include "platform/ref.h"

namespace platform {

class Component;
class Engine;
class GameObject;
class InputField;

enum class Key { Back };

// A component that reacts to a pointer going down on it (buttons, toggles, tap areas).
class PointerTarget {
public:
    virtual ~PointerTarget() = default;
    virtual void onPointerDown() = 0;
};

enum class InputRefusal { None, AdOnScreen, BehindWindow, WindowClosing, AnotherPress, NoTapArea };

// "ad on screen", "behind a window", "window closing", "another press this frame",
// "no tap area".
std::string_view describe(InputRefusal refusal);

class Input {
public:
    explicit Input(Engine& engine) : engine_(engine) {}

    // A pointer goes down on a button, a toggle or a tap area.
    InputRefusal press(Component& target);
    // The tap key taps the race's tap area, as a finger on the race would.
    InputRefusal tapKey();
    // The back key. A press and its release within one frame still count as held in it.
    void backKeyDown();
    void backKeyUp();
    // The close button of the full-screen ad; false when there is none to close yet.
    bool closeAd();

    // A press on a text field gives it the keyboard.
    void giveKeyboard(InputField& field);
    // The field that takes typing now; none while none may.
    InputField* typingField() const;
    // Typed UTF-8 text, and the key that takes away the last character.
    void type(std::string_view text);
    void eraseLetter();

    bool keyHeld(Key key) const;
    // The end of a frame: the next one takes a press again, and a back key that was let go
    // is no longer held.
    void endFrame();
    // Hands the taken presses to their live, active targets, in order.
    void deliver();

private:
    bool adOnScreen() const;

    Engine& engine_;
    std::vector<Ref<Component>> pointerDowns_;
    // The presses being handed out, apart from those their targets take meanwhile; kept
    // between frames so that a press costs no allocation.
    std::vector<Ref<Component>> delivering_;
    // What was typed this frame, in order; an empty piece is one letter taken away.
    std::vector<std::string> typed_;
    Ref<InputField> keyboard_;
    bool pressedThisFrame_ = false;
    bool backDown_ = false;
    bool backPressedThisFrame_ = false;
    // The back key went down on an ad: the game does not see it until it is let go.
    bool backTakenByAd_ = false;
};

}  // namespace platform
