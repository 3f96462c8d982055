#pragma once
// Plays a window's named animations ("Open", "Close", and any a window adds) in real time,
// so they run while the game is paused. A clip that hides the panel at its end ("Close"
// does by default) leaves the panel inactive; a clip may also show and hide parts of the
// window as it begins, such as a field that it brings in. With reduced motion
// (Presentation) a clip ends in the frame it begins. What a clip looks like is the
// backend's; it reads the state and its progress.

#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/ref.h"

namespace platform {

struct WindowClip {
    std::string name;
    float duration = 0.25f;  // seconds of real time at speed 1
    bool hidesPanelAtEnd = false;
    // Set active and inactive when the clip begins.
    std::vector<Ref<GameObject>> shows;
    std::vector<Ref<GameObject>> hides;
};

class WindowAnimator : public Component {
public:
    Ref<GameObject> panel;
    // Empty means the standard pair: "Open", and "Close" that hides the panel.
    std::vector<WindowClip> clips;
    float speed = 1;  // the playback speed, kept for every later clip

    void Play(std::string_view state);
    bool has(std::string_view state) const { return find(state) != nullptr; }
    const std::string& state() const { return state_; }
    // 0 when a clip begins, 1 when it has ended.
    float progress() const { return progress_; }
    bool playing() const { return playing_; }
    // The window is on its way out, playing a clip that hides its panel at its end ("Close",
    // or the rate window's close after its comment): the panel is still drawn, fading, but
    // takes no input and holds nothing behind it back.
    bool closing() const { return playing_ && hidesPanel_; }

protected:
    void onFrame() override;

private:
    const WindowClip* find(std::string_view name) const;
    void finish(const WindowClip& clip);

    std::string state_;
    float progress_ = 1;
    bool playing_ = false;
    bool hidesPanel_ = false;  // the clip playing hides the panel at its end
};

// The panel of the front-most window up, if one is: the last in hierarchy order of the
// windows whose panel is shown and not closing. A window is modal: while it is up only what
// lies on its panel takes input.
const GameObject* frontWindowPanel(const Engine& engine);
// Whether a window is up and the object does not lie on its panel.
bool liesBehindWindow(const Engine& engine, const GameObject& object);
// Both of the object's standings below, from one look through the scene, as a press asks.
struct WindowHold {
    bool behindWindow = false;
    bool onClosingWindow = false;
};
WindowHold windowHold(const Engine& engine, const GameObject& object);
// The panels of the windows playing their closing animation.
std::vector<const GameObject*> closingWindowPanels(const Engine& engine);
// Whether the object lies on a closing window, which takes no input.
bool liesOnClosingWindow(const Engine& engine, const GameObject& object);

}  // namespace platform
