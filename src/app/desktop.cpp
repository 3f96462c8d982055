#include "app/desktop.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>
#include <thread>

#include "app/run_limit.h"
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

int refuse(const std::string& message) {
    std::cerr << "starhop: " << message << "\n";
    return 2;
}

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
            standIn.stored.insert(standIn.stored.begin(), {"PrivacyAgree_SaveKey", 1});
        }
        std::string limit;
        if (!options.seconds && !options.frames && !options.races) {
            standIn.seconds = kHeadlessStandInSeconds;
            limit = " for " + std::to_string(static_cast<int>(kHeadlessStandInSeconds)) + " s";
        }
        std::cerr << "starhop: " << window.error() << "; running the headless game with --autoplay"
                  << limit << " instead\n";
        return runHeadless(standIn);
    }

    platform::sdl::GameScreen& shown = **window;
    auto opened = platform::sdl::MixerSound::open(platform::assetsDirectory());
    std::unique_ptr<platform::sdl::MixerSound> mixer = opened ? std::move(*opened) : nullptr;

    int exitCode = 0;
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
    if (!session)
        return exitCode;
    platform::Engine& engine = session->engine();

    using Clock = std::chrono::steady_clock;
    auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    const double shortestFrame = 1.0 / options.fps;
    long frames = 0;
    Clock::time_point last = Clock::now();
    while (!session->finished()) {
        if (!shown.handleEvents()) {
            // Closing the window is an orderly quit: every component hears it.
            engine.quit();
            exitCode = session->runFrame(0) ? 0 : 1;
            break;
        }
        if (!shown.active()) {
            if (mixer)
                mixer->setPaused(true);
            shown.waitUntilActive(engine);
            if (mixer)
                mixer->setPaused(false);
            last = Clock::now();
            continue;
        }
        const Clock::time_point start = Clock::now();
        const double delta = playedFrameSeconds(seconds(start - last));
        last = start;
        if (!session->runFrame(delta)) {
            exitCode = 1;
            break;
        }
        if (playedRunLimitReached(options, ++frames, engine.clock()))
            break;
        const double spent = seconds(Clock::now() - start);
        if (spent < shortestFrame)
            std::this_thread::sleep_for(std::chrono::duration<double>(shortestFrame - spent));
    }
    return exitCode;
}

int runScreenshot(const Options& options, const DesktopOptions& desktop) {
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
    const long frameLimit = *fixedRateFrameLimit(options);
    for (long frame = 0; frame < frameLimit && !session->finished(); ++frame)
        if (!session->runFrame(1.0 / options.fps))
            return 1;
    drawn.paint(session->engine());
    if (std::string error; !drawn.savePng(*desktop.screenshot, error))
        return refuse(error);
    return 0;
}

}  // namespace starhop::app
