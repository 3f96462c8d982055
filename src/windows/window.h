#pragma once
// The base of every modal panel of the game. Opening shows the panel, plays its "Open"
// animation and pauses the game; closing plays "Close" (or hides the panel at once when
// there is no animator) and resumes it. While a window is open the game stands still.
//
// Subclasses add content and may override either form of Open or Close; the forms without
// a speed go through the forms with one, so overriding the latter changes both.

#include <string>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/ui/window_animator.h"

namespace starhop {

class Window : public platform::Component {
public:
    // May be absent; the animations play in real time, so they run while the game is paused.
    platform::Ref<platform::WindowAnimator> WindowAnimator;
    platform::Ref<platform::GameObject> WindowPanel;

    // Opening an open window does nothing at all, not even a second pause.
    virtual void Open();
    virtual void Open(float animationSpeed);
    // Closing always resumes the game, whether the window was open or not.
    virtual void Close();
    virtual void Close(float animationSpeed);

    bool isOpen() const { return opened; }
    // Whether the window stands over the race: while it is open, for most windows.
    virtual bool coversRace() const { return opened; }
    // The class name of the window, as the trace names it.
    std::string typeName() const;

protected:
    // Marks the window closed and resumes the game, leaving the panel and the animation be:
    // for a window that plays its own closing.
    void CloseMainEvent();
    void traceState(const char* state) const;

private:
    bool opened = false;
};

}  // namespace starhop
