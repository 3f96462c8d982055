#pragma once
// The page around the game's canvas (page/starhop-page.js): its size, its clock and its
// animation frames, what the game tells it, and the calls by which its script tells the
// game what happened to the page (Module._starhop_*).

#include <string>

namespace platform::browser {

// What the page's script tells the game and asks of it.
class PageListener {
public:
    virtual ~PageListener() = default;
    // The page's visibility and focus together.
    virtual void pageShown(bool shown) = 0;
    // The game's real clock, in seconds.
    virtual double clock() const = 0;
    // The browser's back gesture.
    virtual void backGesture() = 0;
    // Files that the page fetched after the first frame are in place.
    virtual void filesArrived() = 0;
    // The page's keyboard: whether a pointer going down at the point (CSS pixels of the
    // canvas) would land on a text field; whether a field has the keyboard now; what the
    // player typed.
    virtual bool textFieldAt(float x, float y) const = 0;
    virtual bool typing() const = 0;
    virtual void type(const char* text) = 0;
    virtual void eraseLetter() = 0;
    // A friend's race code from a link opened while the page runs.
    virtual void offerRace(const char* code) = 0;
    // Whether the game stands still.
    virtual bool standing() const = 0;
};

// The game that answers the page's calls from now on; none: they do nothing, and the
// clock reads -1.
void listenToPage(PageListener* listener);

// The page's clock in seconds, and its size in CSS pixels.
double pageSeconds();
int pageWidth();
int pageHeight();

// What the game tells the page: a toast notice, its first frame shown, its end.
void showPageNotice(const std::string& text);
// A step of the start done: a mark "starhop: STEP" on the page's performance timeline, from
// which tests/web/measure.mjs tells where the time to the first frame goes.
void markStartStep(const char* step);
void tellFirstFrame();
void tellGameEnded(int exitCode);

// Calls `frame` each time the browser draws the page, until stopAnimationFrames.
void runOnAnimationFrames(void (*frame)());
void stopAnimationFrames();

}  // namespace platform::browser
