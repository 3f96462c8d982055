/*
 * Runs a window's clips as a progress from 0 to 1 and tells which windows are up or closing and
 * whether they stand in an object's way. Play starts a clip and switches its parts, onFrame
 * advances it, and finish ends it for both. The free functions keep nothing between calls: they go
 * through the animators each time.
 */
#include "platform/ui/window_animator.h"

#include <algorithm>

#include "platform/dev_log.h"
#include "platform/engine.h"

namespace platform {
namespace {
const std::vector<WindowClip>& standardClips() {
    static const std::vector<WindowClip> clips{{"Open", 0.25f, false, {}, {}},
                                               {"Close", 0.25f, true, {}, {}}};
    return clips;
}
}  // namespace

const WindowClip* WindowAnimator::find(std::string_view name) const {
    // A window's own clips replace the standard ones entirely: one that lists only Open has no
    // Close to play.
    const std::vector<WindowClip>& all = clips.empty() ? standardClips() : clips;
    for (const WindowClip& clip : all)
        if (clip.name == name)
            return &clip;
    return nullptr;
}

// An unknown name is logged and leaves the current clip running. A known one restarts from 0, even
// if it is already playing.
void WindowAnimator::Play(std::string_view state) {
    const WindowClip* clip = find(state);
    if (!clip) {
        gameObject().engine().log().error("WindowAnimator on \"" + gameObject().name() +
                                          "\": no animation named \"" + std::string(state) + "\"");
        return;
    }
    state_ = state;
    progress_ = 0;
    playing_ = true;
    hidesPanel_ = clip->hidesPanelAtEnd;
    for (const Ref<GameObject>& part : clip->hides)
        if (part)
            part->setActive(false);
    // Runs after the hiding, so a part named in both lists ends up shown.
    for (const Ref<GameObject>& part : clip->shows)
        if (part)
            part->setActive(true);
    // A player who asked for less motion sees the clip's end in the frame it begins.
    if (gameObject().engine().presentation().reduceMotion)
        finish(*clip);
}

void WindowAnimator::finish(const WindowClip& clip) {
    progress_ = 1;
    playing_ = false;
    // The panel is hidden only at the end, so that it can be seen fading until then.
    if (clip.hidesPanelAtEnd && panel)
        panel->setActive(false);
}

void WindowAnimator::onFrame() {
    if (!playing_)
        return;
    // Play has checked this name, so the clip must stay in the list while it plays.
    const WindowClip* clip = find(state_);
    const float step = gameObject().engine().clock().realDelta * speed;
    // With duration 0.25 and speed 1, a frame of 0.05 seconds adds 0.2. A duration of 0 or less
    // ends the clip at once and avoids the division.
    progress_ = clip->duration <= 0 ? 1 : std::min(1.0f, progress_ + step / clip->duration);
    if (progress_ >= 1)
        finish(*clip);
}

// Each match overwrites the one before, so the last in hierarchy order, drawn in front, wins.
const GameObject* frontWindowPanel(const Engine& engine) {
    // A window's panel stands beneath its animator's object, so the animators' hierarchy
    // order is their panels'.
    const GameObject* front = nullptr;
    engine.forEachComponent<WindowAnimator>([&](const WindowAnimator& animator) {
        if (const GameObject* panel = animator.panel.get();
            panel && panel->activeInHierarchy() && !animator.closing())
            front = panel;
    });
    return front;
}

std::vector<const GameObject*> closingWindowPanels(const Engine& engine) {
    std::vector<const GameObject*> panels;
    engine.forEachComponent<WindowAnimator>([&](const WindowAnimator& animator) {
        if (const GameObject* panel = animator.panel.get(); panel && animator.closing())
            panels.push_back(panel);
    });
    return panels;
}

bool liesOnClosingWindow(const Engine& engine, const GameObject& object) {
    bool onClosing = false;
    engine.forEachComponent<WindowAnimator>([&](const WindowAnimator& animator) {
        if (const GameObject* panel = animator.panel.get();
            panel && animator.closing() && object.liesUnder(*panel))
            onClosing = true;
    });
    return onClosing;
}

bool liesBehindWindow(const Engine& engine, const GameObject& object) {
    const GameObject* panel = frontWindowPanel(engine);
    return panel && !object.liesUnder(*panel);
}

// Answers liesOnClosingWindow and liesBehindWindow in a single pass, so its conditions must stay
// in step with theirs.
WindowHold windowHold(const Engine& engine, const GameObject& object) {
    WindowHold hold;
    const GameObject* front = nullptr;
    engine.forEachComponent<WindowAnimator>([&](const WindowAnimator& animator) {
        const GameObject* panel = animator.panel.get();
        if (!panel)
            return;
        if (animator.closing())
            hold.onClosingWindow = hold.onClosingWindow || object.liesUnder(*panel);
        else if (panel->activeInHierarchy())
            front = panel;
    });
    // Decided after the pass, because the front window is not known until the last animator has
    // been seen.
    hold.behindWindow = front && !object.liesUnder(*front);
    return hold;
}

}  // namespace platform
