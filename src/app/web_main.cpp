// starhop in a browser. The page (starhop-page.js) calls main with the runner's options
// that its address asks for. With --headless the run is the runner's own, to its end, before
// main returns; otherwise the game plays on the page's canvas, a frame each time the
// browser draws, and stands still, music included, while the page is hidden or has lost
// the focus.

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/options.h"
#include "app/run_loop.h"
#include "app/runner.h"
#include "app/session.h"
#include "challenge/challenge.h"
#include "platform/browser/browser_device.h"
#include "platform/browser/page.h"
#include "platform/dev_log.h"
#include "platform/scene/assets.h"
#include "platform/sdl/game_screen.h"
#include "platform/sdl/mixer_sound.h"

namespace {

using namespace starhop::app;
namespace page = platform::browser;

// The game on the page's canvas: the page's clock, and the canvas's events through the game
// screen; the browser paces the frames, one each time it draws the page.
struct PageRun final : RunPlatform, page::PageListener {
    Options options;
    std::unique_ptr<platform::sdl::GameScreen> window;
    std::unique_ptr<platform::sdl::MixerSound> mixer;
    std::unique_ptr<Session> session;
    std::unique_ptr<RunLoop> loop;
    bool shown = true;   // the page is visible and has the focus
    bool began = false;  // the first frame's turn

    std::optional<double> now() override { return page::pageSeconds(); }
    ScreenEvents takeEvents() override {
        const bool open = window->handleEvents();
        return {.closed = !open, .away = !shown || !window->active()};
    }

    // A hidden page gets no frames in which to stop the game and its sound: they stop now.
    void pageShown(bool nowShown) override {
        shown = nowShown;
        if (!shown)
            loop->standStill();
    }
    double clock() const override { return session->engine().clock().realTime; }
    // A quick press of the back key, through the game's input gate like Escape.
    void backGesture() override {
        platform::Input& input = session->engine().input();
        input.backKeyDown();
        input.backKeyUp();
    }
    // Music that was asked for meanwhile starts now, and awaited pictures are drawn from the
    // next frame.
    void filesArrived() override {
        window->picturesArrived();
        if (mixer)
            mixer->clipsArrived();
    }
    bool textFieldAt(float x, float y) const override {
        return session->engine().input().textFieldAt({x, y});
    }
    bool typing() const override { return session->engine().input().typingField() != nullptr; }
    void type(const char* text) override { session->engine().input().type(text); }
    void eraseLetter() override { session->engine().input().eraseLetter(); }
    void offerRace(const char* code) override { starhop::Challenge::Offer(code); }
    bool standing() const override { return loop->standing(); }
};

PageRun* gRun = nullptr;

void end(int code) {
    page::stopAnimationFrames();
    page::listenToPage(nullptr);
    PageRun* run = gRun;
    gRun = nullptr;
    delete run;
    page::tellGameEnded(code);
}

void frame() {
    RunLoop& loop = *gRun->loop;
    const long before = loop.frames();
    if (!std::exchange(gRun->began, true))
        page::markStartStep("first frame begins");
    if (before == 1 && gRun->mixer)
        gRun->mixer->openDevice();
    if (!loop.turn()) {
        end(loop.exitCode());
        return;
    }
    if (before == 0 && loop.frames() == 1)
        page::tellFirstFrame();
}

int playOnPage(const Options& options) {
    // The SDL2 backend asks for a display by name; the page's canvas is it.
    setenv("SDL_VIDEODRIVER", "emscripten", 1);
    auto run = std::make_unique<PageRun>();
    run->options = options;
    auto window = platform::sdl::GameScreen::open({.width = page::pageWidth(),
                                                   .height = page::pageHeight(),
                                                   .assetsRoot = platform::assetsDirectory()});
    if (!window) {
        std::cerr << "starhop: " << window.error() << "\n";
        return 1;
    }
    run->window = std::move(*window);
    page::markStartStep("screen open");
    // Its sound device opens after the first frame, which making the browser's audio context
    // would hold up; the game starts silent all the same, its clips coming after that frame.
    auto mixer = platform::sdl::MixerSound::open(platform::assetsDirectory(),
                                                 platform::sdl::MixerSound::DeviceOpens::Later);
    if (mixer)
        run->mixer = std::move(*mixer);
    // The page fetches the music and the pictures that the first frame does not need after
    // it.
    run->window->awaitMissingPictures();
    if (run->mixer)
        run->mixer->awaitMissingClips();
    int exitCode = 0;
    run->session =
        Session::start(run->options,
                       {.frame = run->window.get(),
                        .sound = run->mixer.get(),
                        .noSound = mixer.error(),
                        .showNotice = [](const std::string& text) { page::showPageNotice(text); },
                        .opensLinks = true},
                       exitCode);
    if (!run->session)
        return exitCode;
    page::markStartStep("session started");
    run->loop = std::make_unique<RunLoop>(*run->session, run->options, *run);
    gRun = run.release();
    page::listenToPage(gRun);
    page::runOnAnimationFrames(frame);
    return 0;
}

bool asksFor(const std::vector<std::string>& args, const std::string& option) {
    return std::find(args.begin(), args.end(), option) != args.end();
}

}  // namespace

int main(int argc, char** argv) {
    page::markStartStep("main");
    const std::vector<std::string> args(argv + 1, argv + argc);
    platform::Loaded<Options> parsed = parseOptions(args);
    if (!parsed) {
        std::cerr << "starhop: " << parsed.error() << "\n";
        return 2;
    }
    Options& options = *parsed;
    if (options.help) {
        std::cout << usage();
        return 0;
    }
    // The runner speaks English unless told otherwise, as on the desktop, so that its
    // traces compare.
    if (options.headless)
        return runHeadless(options);
    if (!asksFor(args, "--lang"))
        options.language = page::browserLanguage(page::pageLanguageTags());
    return playOnPage(options);
}
