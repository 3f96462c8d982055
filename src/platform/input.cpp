/*
 * Turns raw input into at most one accepted press per frame plus a queue of typed pieces, and
 * hands both on when deliver runs. Each route to a press, be it a pointer, the tap key or a direct
 * call, ends in pressAs, which either queues the target in pointerDowns_ or traces a refusal.
 * Pointer positions are judged against a cached layout that scrolling, a new screen shape, a new
 * frame or a scene load makes stale. The frame loop has to call both deliver and endFrame: deliver
 * empties the queues but leaves the per-frame flags set, and endFrame does the reverse.
 */
#include "platform/input.h"

#include <cmath>

#include "platform/ads/ad_network.h"
#include "platform/component.h"
#include "platform/engine.h"
#include "platform/ui/ad_banner.h"
#include "platform/ui/ad_card.h"
#include "platform/ui/input_field.h"
#include "platform/ui/pointer_gestures.h"
#include "platform/ui/tap_area.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/window_animator.h"

namespace platform {

std::string_view describe(InputRefusal refusal) {
    switch (refusal) {
        case InputRefusal::None:
            return "";
        case InputRefusal::AdOnScreen:
            return "ad on screen";
        case InputRefusal::CloseCountdown:
            return "close countdown";
        case InputRefusal::AdClosing:
            return "ad closing";
        case InputRefusal::NoAd:
            return "no ad on screen";
        case InputRefusal::OnBanner:
            return "on the banner";
        case InputRefusal::BehindWindow:
            return "behind a window";
        case InputRefusal::WindowClosing:
            return "window closing";
        case InputRefusal::NotInteractable:
            return "not interactable";
        case InputRefusal::AnotherPress:
            return "another press this frame";
        case InputRefusal::NoTapArea:
            return "no tap area";
    }
    return "";
}

// The type tests run in order and everything else falls through to "press", so a text field is
// traced as a press too.
std::string_view inputKindOf(const Component& target) {
    if (dynamic_cast<const TapArea*>(&target))
        return "tap";
    if (dynamic_cast<const Toggle*>(&target))
        return "toggle";
    return "press";
}

// The pointers' side of the gate: the layout they meet, kept for the frame in which it was
// made until a drag or the wheel scrolls it, and the gesture under way.
struct Input::Pointers {
    UiLayout layout;
    // Cleared to force a new layout at the next call of layout(), even within the same frame.
    bool laidOut = false;
    long frame = -1;
    std::uint64_t sceneLoads = 0;
    PointerGestures gestures;
};

Input::Input(Engine& engine) : engine_(engine), pointers_(std::make_unique<Pointers>()) {}
// Defined here because the unique_ptr needs the complete Pointers type to destroy it.
Input::~Input() = default;

void Input::setScreen(const ScreenShape& screen) {
    const bool same = screen.width == screen_.width && screen.height == screen_.height &&
                      screen.insets.left == screen_.insets.left &&
                      screen.insets.top == screen_.insets.top &&
                      screen.insets.right == screen_.insets.right &&
                      screen.insets.bottom == screen_.insets.bottom;
    if (same)
        return;
    screen_ = screen;
    pointers_->laidOut = false;
}

// The reference points into the cache, and a later call may overwrite it in place, so fetch it
// anew after anything that scrolls. Two pointers in frame 7 share one layout, unless sceneLoads
// changes between them or laidOut is cleared.
const UiLayout& Input::layout() {
    Pointers& p = *pointers_;
    // The interface changes between frames, and with a scene load.
    const long frame = static_cast<long>(engine_.clock().frame);
    if (!p.laidOut || p.frame != frame || p.sceneLoads != engine_.sceneLoads()) {
        p.layout = layoutUi(engine_, screen_.width, screen_.height, {.insets = screen_.insets});
        p.laidOut = true;
        p.frame = frame;
        p.sceneLoads = engine_.sceneLoads();
    }
    return p.layout;
}

bool Input::adOnScreen() const {
    const AdNetwork* ads = engine_.ads();
    return ads && ads->shownAd();
}

void Input::refuse(std::string_view kind, InputRefusal why, std::optional<Vec2> at,
                   const GameObject* object) const {
    traceRefusal(kind, describe(why), at, object);
}

void Input::traceRefusal(std::string_view kind, std::string_view reason, std::optional<Vec2> at,
                         const GameObject* object) const {
    if (!engine_.tracing())
        return;
    TraceFields fields{{"kind", kind}, {"reason", reason}};
    // For example, an x of 123.456 becomes 12345.6, rounds to 12346 and is traced as 123.46.
    if (at) {
        // Screen points to a hundredth: enough to find the spot, and the lines stay short.
        fields["x"] = std::round(static_cast<double>(at->x) * 100) / 100;
        fields["y"] = std::round(static_cast<double>(at->y) * 100) / 100;
    }
    if (object)
        fields["object"] = object->name();
    engine_.trace("input", std::move(fields));
}

// The checks go from the topmost layer down: ad, banner, then the interface. A pointer stopped by
// the first two never reaches the gestures, so it cannot start a drag. A result with neither a
// press nor a refusal means that nothing has been pressed yet.
PointerResult Input::pointerDown(Vec2 at) {
    if (adOnScreen()) {
        // While a full-screen ad is up it covers everything: only its close button answers.
        if (layoutAdCard(screen_.width, screen_.height).closeButton.contains(at.x, at.y)) {
            const InputRefusal refusal = closeAdAs("ad close");
            return {.refusal = refusal, .closedAd = refusal == InputRefusal::None};
        }
        refuse("tap", InputRefusal::AdOnScreen, at);
        return {.refusal = InputRefusal::AdOnScreen};
    }
    if (bannerAt(engine_, screen_.width, screen_.height, at.x, at.y)) {
        refuse("tap", InputRefusal::OnBanner, at);
        return {.refusal = InputRefusal::OnBanner};
    }
    const UiLayout& laidOut = layout();
    const PointerHit hit = pointers_->gestures.down(laidOut, at.x, at.y);
    return pressFound(hit.target, hit.refusedObject, hit.refusal, at);
}

void Input::pointerMove(Vec2 at) {
    if (adOnScreen())
        return;
    if (pointers_->gestures.move(layout(), at.x, at.y))
        pointers_->laidOut = false;
}

// While an ad is up this returns an empty result without a trace, as the pointer going down was
// already answered.
PointerResult Input::pointerUp(Vec2 at) {
    if (adOnScreen())
        return {};
    PointerGestures& gestures = pointers_->gestures;
    // Read before up(), so that it tells of the gesture as it stood while the pointer was still
    // down. up() returns only the press and not whether it scrolled, hence the layout is dropped
    // after any held gesture.
    const bool held = gestures.held();
    Component* press = gestures.up(layout(), at.x, at.y);
    // Its last move may have scrolled the view.
    if (held)
        pointers_->laidOut = false;
    return pressFound(press, nullptr, InputRefusal::None, at);
}

void Input::wheel(Vec2 at, float notches) {
    if (adOnScreen())
        return;
    if (pointers_->gestures.wheel(layout(), at.x, at.y, notches))
        pointers_->laidOut = false;
}

PointerResult Input::tap(Vec2 at) {
    const PointerResult down = pointerDown(at);
    // A pointer that went down on a scroll view presses as it comes up.
    const PointerResult up = pointerUp(at);
    // The release wins only if it pressed something or was refused. For a button taken on the way
    // down the release comes back empty, and the first result is the one to report.
    return up.pressed || up.refusal != InputRefusal::None ? up : down;
}

// Checks the ad and the banner as pointerDown does, but traces nothing and leaves the gestures
// alone. A target found here can still be refused by pressAs, for instance when the frame's press
// is already spent.
Component* Input::targetAt(Vec2 at) {
    if (adOnScreen() || bannerAt(engine_, screen_.width, screen_.height, at.x, at.y))
        return nullptr;
    return hitTest(layout(), at.x, at.y).target;
}

bool Input::textFieldAt(Vec2 at) {
    return dynamic_cast<InputField*>(targetAt(at)) != nullptr;
}

PointerResult Input::pressFound(Component* target, const GameObject* refused, InputRefusal why,
                                Vec2 at) {
    if (target) {
        const InputRefusal refusal = pressAs(*target, at);
        return {.pressed = refusal == InputRefusal::None ? target : nullptr, .refusal = refusal};
    }
    if (refused) {
        // Looked up only to name the kind in the trace; nothing is pressed on this path.
        const Component* kept = pointerTargetOf(*refused);
        refuse(kept ? inputKindOf(*kept) : "tap", why, at, refused);
        return {.refusal = why};
    }
    return {};
}

InputRefusal Input::press(Component& target) {
    return pressAs(target, std::nullopt);
}

// The first reason that applies is the one reported. The spent frame is tested last, so a second
// press on a disabled button reads "not interactable" rather than "another press this frame". A
// refused press leaves pressedThisFrame_ as it was, so a later one in the same frame can still be
// taken.
InputRefusal Input::pressAs(Component& target, std::optional<Vec2> at) {
    InputRefusal refusal = InputRefusal::None;
    if (adOnScreen()) {
        refusal = InputRefusal::AdOnScreen;
    } else {
        const WindowHold hold = windowHold(engine_, target.gameObject());
        const auto* pointer = dynamic_cast<const PointerTarget*>(&target);
        if (hold.onClosingWindow)
            refusal = InputRefusal::WindowClosing;
        else if (hold.behindWindow)
            refusal = InputRefusal::BehindWindow;
        else if (pointer && !pointer->interactive())
            refusal = InputRefusal::NotInteractable;
        else if (pressedThisFrame_)
            refusal = InputRefusal::AnotherPress;
    }
    if (refusal != InputRefusal::None) {
        refuse(inputKindOf(target), refusal, at, &target.gameObject());
        return refusal;
    }
    pressedThisFrame_ = true;
    // Held as a Ref because the target may be gone by the time deliver runs.
    pointerDowns_.emplace_back(&target);
    return InputRefusal::None;
}

InputRefusal Input::tapKey() {
    if (adOnScreen()) {
        refuse("tap", InputRefusal::AdOnScreen);
        return InputRefusal::AdOnScreen;
    }
    TapArea* area = engine_.findComponent<TapArea>();
    if (!area) {
        refuse("tap", InputRefusal::NoTapArea);
        return InputRefusal::NoTapArea;
    }
    return press(*area);
}

void Input::backKeyDown() {
    // Repeated downs without a release are ignored, so holding the key asks an ad to close only
    // once.
    if (backDown_)
        return;
    backDown_ = true;
    if (adOnScreen()) {
        // Set even if the ad then refuses to close, so the game does not see this key press in
        // either case.
        backTakenByAd_ = true;
        closeAdAs("key");
        return;
    }
    backPressedThisFrame_ = true;
}

void Input::backKeyUp() {
    backDown_ = false;
    backTakenByAd_ = false;
}

InputRefusal Input::closeAd() {
    return closeAdAs("ad close");
}

// A closing ad is ruled out before closeShownAd is called, since that call is itself the attempt
// to close. When it returns false, the refusal is reported as the countdown.
InputRefusal Input::closeAdAs(std::string_view kind) {
    AdNetwork* ads = engine_.ads();
    InputRefusal refusal = InputRefusal::None;
    if (!ads || !ads->shownAd())
        refusal = InputRefusal::NoAd;
    else if (ads->shownAd()->closing)
        refusal = InputRefusal::AdClosing;
    else if (!ads->closeShownAd())
        refusal = InputRefusal::CloseCountdown;
    if (refusal != InputRefusal::None)
        refuse(kind, refusal);
    return refusal;
}

bool Input::keyHeld(Key key) const {
    switch (key) {
        case Key::Back:
            // A down and up within one frame leave backDown_ false, but backPressedThisFrame_
            // keeps the key held until endFrame. backTakenByAd_ covers the time after the ad has
            // gone while the key is still down.
            return !backTakenByAd_ && !adOnScreen() && (backDown_ || backPressedThisFrame_);
    }
    return false;
}

void Input::endFrame() {
    pressedThisFrame_ = false;
    backPressedThisFrame_ = false;
    pointers_->laidOut = false;
}

void Input::giveKeyboard(InputField& field) {
    keyboard_ = &field;
}

// A field that is blocked for now keeps keyboard_, so it takes typing again once the ad or window
// is gone, provided no press was delivered meanwhile.
InputField* Input::typingField() const {
    InputField* field = keyboard_.get();
    if (!field || !field->gameObject().activeInHierarchy() || adOnScreen() ||
        liesBehindWindow(engine_, field->gameObject()) ||
        liesOnClosingWindow(engine_, field->gameObject()))
        return nullptr;
    return field;
}

void Input::type(std::string_view text) {
    // Empty text is dropped because an empty piece in typed_ stands for an erased letter.
    if (!text.empty())
        typed_.emplace_back(text);
}

void Input::eraseLetter() {
    typed_.emplace_back();
}

void Input::deliver() {
    // After the swap, presses taken from within onPointerDown go to pointerDowns_ and wait for the
    // next deliver, instead of growing the list being walked.
    delivering_.swap(pointerDowns_);
    for (Ref<Component>& ref : delivering_) {
        Component* target = ref.get();
        // Checked for each target in turn, since an earlier one may have destroyed or deactivated
        // it.
        if (!target || !target->gameObject().activeInHierarchy())
            continue;
        // A press elsewhere takes the keyboard away; one on a field gives it back.
        keyboard_ = {};
        // Has to come after keyboard_ is cleared, or a field that calls giveKeyboard from here
        // would lose it again.
        if (auto* pointer = dynamic_cast<PointerTarget*>(target))
            pointer->onPointerDown();
    }
    delivering_.clear();
    std::vector<std::string> typed = std::move(typed_);
    typed_.clear();
    // Asked after the presses, so text typed in the same frame as a press on a field goes to that
    // field. With no field to take it, the text is discarded rather than kept for later.
    InputField* field = typingField();
    if (!field)
        return;
    // The order matters: "ab", an empty piece and "c" append ab, take away the b and leave "ac".
    for (const std::string& piece : typed) {
        if (piece.empty())
            field->eraseLast();
        else
            field->append(piece);
    }
}

}  // namespace platform
