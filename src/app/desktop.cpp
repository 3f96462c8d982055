/*
 * Runs the game in a window, or draws one frame of it into a PNG. Both ways open a drawing
 * surface, start a Session on it and drive that through RunLoop; they differ in the platform given
 * to the loop, which has real time and window events for the window and the plain base class for
 * the screenshot. When no window opens, the window run turns into a headless autoplay run with
 * changed options. The session works on the surface and the sound it is handed, so these must
 * outlive it.
 */
#include "app/desktop.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>
#include <thread>

#include "app/run_loop.h"
#include "app/runner.h"
#include "app/session.h"
#include "platform/dev_log.h"
#include "platform/scene/assets.h"
#include "platform/sdl/game_screen.h"
#include "platform/sdl/mixer_sound.h"
#include "platform/sdl/offscreen_canvas.h"

namespace starhop::app {
namespace {

// Without a display and without a limit asked for, the stand-in run ends after this long.
constexpr double kHeadlessStandInSeconds = 60;

// Gives the exit code to return, so that a caller can print the reason and leave in one statement.
int refuse(const std::string& message) {
    std::cerr << "starhop: " << message << "\n";
    return 2;
}

// The window's clock and events: the steady clock, which sleeps out the rest of a frame
// that --fps caps, and the window system's events through the game screen.
class WindowPlatform final : public RunPlatform {
public:
    WindowPlatform(platform::sdl::GameScreen& screen, const platform::Engine& engine)
        : screen_(screen), engine_(engine) {}

    std::optional<double> now() override {
        // Seconds since the steady clock's own epoch: only differences between two readings mean
        // anything, and changes to the system's date do not move them.
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    // The moment is on the scale of now(). With now() at 10.010 and a target of 10.016 it sleeps
    // about 6 ms; a moment already past returns at once.
    void sleepUntil(double seconds) override {
        const double left = seconds - *now();
        if (left > 0)
            std::this_thread::sleep_for(std::chrono::duration<double>(left));
    }
    ScreenEvents takeEvents() override {
        // The events are handled first, so that the active state read next is the one they leave
        // behind.
        const bool open = screen_.handleEvents();
        return {.closed = !open, .away = !screen_.active()};
    }
    void waitWhileAway() override { screen_.waitUntilActive(engine_); }

private:
    // Both are borrowed: the screen and the session's engine must outlive this object.
    platform::sdl::GameScreen& screen_;
    const platform::Engine& engine_;
};

}  // namespace

int runDesktop(const Options& options, const DesktopOptions& desktop) {
    auto window = platform::sdl::GameScreen::open({.width = desktop.width,
                                                   .height = desktop.height,
                                                   .assetsRoot = platform::assetsDirectory()});
    if (!window) {
        Options standIn = options;
        standIn.headless = true;
        standIn.autoplay = true;
        // The stand-in is a demo: unless a store is named, it plays on one of its own, so
        // that it neither answers the privacy question for the player nor touches their
        // progress.
        if (!options.storePath) {
            standIn.memoryStore = true;
            // Goes in front of the entries given with --set, which keep their order behind it.
            standIn.stored.insert(standIn.stored.begin(), {"PrivacyAgree_SaveKey", 1});
        }
        std::string limit;
        // Any limit the player gave is kept as it is; only a run with none gets the 60 seconds,
        // and only then does the message name a limit.
        if (!options.seconds && !options.frames && !options.races) {
            standIn.seconds = kHeadlessStandInSeconds;
            limit = " for " + std::to_string(static_cast<int>(kHeadlessStandInSeconds)) + " s";
        }
        std::cerr << "starhop: " << window.error() << "; running the headless game with --autoplay"
                  << limit << " instead\n";
        return runHeadless(standIn);
    }

    // The window stays owned by the local above; this reference and the callbacks below borrow it
    // until the function returns.
    platform::sdl::GameScreen& shown = **window;
    auto opened = platform::sdl::MixerSound::open(platform::assetsDirectory());
    // Null when the sound did not open: the game then runs silent, and the session is told the
    // reason.
    std::unique_ptr<platform::sdl::MixerSound> mixer = opened ? std::move(*opened) : nullptr;

    int exitCode = 0;
    // Declared after the window and the mixer and therefore destroyed before them, which its raw
    // pointers and callbacks rely on. Keep that order.
    std::unique_ptr<Session> session = Session::start(
        options,
        {.frame = &shown,
         .sound = mixer.get(),
         .noSound = opened.error(),
         .showNotice = [&shown](const std::string& text) { shown.showNotice(text); },
         .copyToClipboard =
             [&shown](const std::string& text) { return shown.copyToClipboard(text); },
         .opensLinks = true},
        exitCode);
    // A null session means that the start ended the run; the exit code was set through the last
    // argument.
    if (!session)
        return exitCode;
    WindowPlatform platform(shown, session->engine());
    return RunLoop(*session, options, platform).run();
}

int runScreenshot(const Options& options, const DesktopOptions& desktop) {
    // A limit by --races alone does not do, as it names no moment to draw.
    if (!options.seconds && !options.frames)
        return refuse("--screenshot needs --seconds S or --frames N: the moment to draw");
    auto canvas = platform::sdl::OffscreenCanvas::create(desktop.width, desktop.height,
                                                         platform::assetsDirectory());
    if (!canvas)
        return refuse(canvas.error());
    int exitCode = 0;
    platform::sdl::OffscreenCanvas& drawn = **canvas;
    std::unique_ptr<Session> session = Session::start(
        options,
        {.frame = &drawn,
         .showNotice = [&drawn](const std::string& text) { drawn.showNotice(text); }},
        exitCode);
    if (!session)
        return exitCode;
    // The base class as it stands, with no window clock and no window events.
    RunPlatform fixedRate;
    // A run that ended with an error code leaves no picture behind.
    if (const int code = RunLoop(*session, options, fixedRate).run(); code != 0)
        return code;
    // Painted once, after the loop has stopped, so the picture shows the state the last frame
    // left.
    drawn.paint(session->engine());
    // The file name is read without a test: the caller must have set the screenshot option, as
    // main does before it calls this.
    if (std::string error; !drawn.savePng(*desktop.screenshot, error))
        return refuse(error);
    return 0;
}

}  // namespace starhop::app
