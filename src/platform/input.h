#pragma once
// The one gate of the frame's input. Every backend and the runner hand their input here:
// pointers going down, moving, coming up and wheeling at points of the screen, the tap key,
// the back key and typing. The gate lays the interface out on the screen it was told of and
// decides, as a phone would, what each pointer lands on and where each input goes:
//
//                        ad on screen     window open                nothing open
//   pointer down         its close button only widgets on its panel  what is under it
//                                         (a closing window: none)
//   tap key              refused          refused                    the race's tap area
//   back key             closes the ad    the game sees it held      the game sees it held
//   typing               refused          only a field on its panel  the field
//
// A pointer that goes down on a scroll view drags it once it has moved a few points, and
// then presses nothing; one that comes up before that presses what it went down on. The
// wheel scrolls the view under it. The banner takes the pointers that land on it.
// Typing goes to the text field that a press gave the keyboard, until a press lands
// elsewhere or the field can no longer be pressed; the backend shows its keyboard (a
// phone's on-screen keyboard) meanwhile.
// At most one press is taken per frame: a second finger in the same frame is turned away,
// so that two buttons of one window never both act. Presses are delivered in the input
// step of the frame. Every input that the gate turns away is traced as an "input" event
// with its reason.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device.h"
#include "platform/math.h"
#include "platform/ref.h"

namespace platform {

class Component;
class Engine;
class GameObject;
class InputField;
struct UiLayout;

enum class Key { Back };

// A component that reacts to a pointer going down on it (buttons, toggles, tap areas).
class PointerTarget {
public:
    virtual ~PointerTarget() = default;
    virtual void onPointerDown() = 0;
    // A widget that cannot be pressed now (a button or toggle that is not interactable)
    // still takes the pointers that land on it, and does nothing with them.
    virtual bool interactive() const { return true; }
};

enum class InputRefusal {
    None,
    AdOnScreen,
    CloseCountdown,
    AdClosing,
    NoAd,
    OnBanner,
    BehindWindow,
    WindowClosing,
    NotInteractable,
    AnotherPress,
    NoTapArea,
};

// "ad on screen", "close countdown", "ad closing", "no ad on screen", "on the banner",
// "behind a window", "window closing", "not interactable", "another press this frame",
// "no tap area".
std::string_view describe(InputRefusal refusal);

// The screen that the pointers are on, in its points (a browser's CSS pixels), and what
// covers its edges.
struct ScreenShape {
    int width = 540;
    int height = 960;
    Insets insets{};
};

// What a pointer going down or coming up did: the press it gave, or why none.
struct PointerResult {
    Component* pressed = nullptr;  // taken, to be delivered in this frame's input step
    InputRefusal refusal = InputRefusal::None;
    bool closedAd = false;  // it pressed the live close button of the ad on screen
};

class Input {
public:
    explicit Input(Engine& engine);
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // The backend says which screen the pointers are on before it hands them over; the
    // runner's is the one of --size.
    void setScreen(const ScreenShape& screen);
    const ScreenShape& screen() const { return screen_; }
    // The interface laid out on that screen as the pointers meet it now.
    const UiLayout& layout();

    // Pointers, at points of the screen.
    PointerResult pointerDown(Vec2 at);
    void pointerMove(Vec2 at);
    PointerResult pointerUp(Vec2 at);
    // Notches as a wheel reports them: positive away from the player, towards the top.
    void wheel(Vec2 at, float notches);
    // A pointer down and at once up again at the point, as a quick finger taps.
    PointerResult tap(Vec2 at);
    // What a pointer going down at the point would press, without pressing it: a page
    // shows a phone's keyboard for a text field while the touch is still going on.
    Component* targetAt(Vec2 at);
    bool textFieldAt(Vec2 at);

    // The step after the hit test: a pointer has gone down on a button, a toggle or a tap
    // area. Widgets' own tests press them so.
    InputRefusal press(Component& target);
    // The tap key taps the race's tap area, as a finger on the race would.
    InputRefusal tapKey();
    // The back key. A press and its release within one frame still count as held in it.
    void backKeyDown();
    void backKeyUp();
    // The close button of the full-screen ad.
    InputRefusal closeAd();

    // A press on a text field gives it the keyboard.
    void giveKeyboard(InputField& field);
    // The field that takes typing now; none while none may.
    InputField* typingField() const;
    // Typed UTF-8 text, and the key that takes away the last character.
    void type(std::string_view text);
    void eraseLetter();

    // The "input" trace event of a refused input: its kind ("tap", "press", "toggle",
    // "key", "ad close"), the reason, where a pointer was and what it landed on or aimed
    // at. The gate traces its own refusals; the runner traces so an aim that no tap could
    // reach.
    void traceRefusal(std::string_view kind, std::string_view reason, std::optional<Vec2> at = {},
                      const GameObject* object = nullptr) const;

    bool keyHeld(Key key) const;
    // The end of a frame: the next one takes a press again, and a back key that was let go
    // is no longer held.
    void endFrame();
    // Hands the taken presses to their live, active targets, in order.
    void deliver();

private:
    struct Pointers;

    bool adOnScreen() const;
    InputRefusal closeAdAs(std::string_view kind);
    InputRefusal pressAs(Component& target, std::optional<Vec2> at);
    PointerResult pressFound(Component* target, const GameObject* refused, InputRefusal why,
                             Vec2 at);
    void refuse(std::string_view kind, InputRefusal why, std::optional<Vec2> at = {},
                const GameObject* object = nullptr) const;

    Engine& engine_;
    ScreenShape screen_;
    std::unique_ptr<Pointers> pointers_;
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

// What a refused input was, as the "input" trace event names it: "press" for a button,
// "toggle" for a toggle, "tap" for the race's tap area.
std::string_view inputKindOf(const Component& target);

}  // namespace platform
