// starhop in a browser. The page (starhop-page.js) calls main with the runner's options
// that its address asks for. With --headless the run is the runner's own, to its end, before
// main returns; otherwise the game plays on the page's canvas, a frame each time the
// browser draws, and stands still, music included, while the page is hidden or has lost
// the focus.

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/run_limit.h"
#include "app/runner.h"
#include "app/session.h"
#include "challenge/challenge.h"
#include "platform/browser/browser_device.h"
#include "platform/dev_log.h"
#include "platform/scene/assets.h"
#include "platform/sdl/game_screen.h"
#include "platform/sdl/mixer_sound.h"

namespace {

using namespace starhop::app;

// Where the desktop backend looks for the font that draws Chinese, Japanese and Korean;
// the page writes the fetched font there before main.
constexpr const char* kCjkFontPath = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";

// clang-format off
EM_JS(void, js_show_notice, (const char* text), {
    if (Module.starhopToast)
        Module.starhopToast(UTF8ToString(text));
});

EM_JS(void, js_first_frame, (), {
    if (Module.starhopFirstFrame)
        Module.starhopFirstFrame();
});

EM_JS(void, js_game_ended, (int code), {
    if (Module.starhopEnded)
        Module.starhopEnded(code);
});

EM_JS(int, js_page_width, (), { return window.innerWidth; });
EM_JS(int, js_page_height, (), { return window.innerHeight; });
// clang-format on

struct PageRun {
    Options options;
    std::unique_ptr<platform::sdl::GameScreen> window;
    std::unique_ptr<platform::sdl::MixerSound> mixer;
    std::unique_ptr<Session> session;
    double lastMs = 0;
    bool pageShown = true;
    bool standing = false;  // the game stands still while the page is away
    long frames = 0;
};

PageRun* gRun = nullptr;

void standStill(PageRun& run) {
    if (run.standing)
        return;
    run.standing = true;
    if (run.mixer)
        run.mixer->setPaused(true);
}

void end(int code) {
    emscripten_cancel_main_loop();
    PageRun* run = gRun;
    gRun = nullptr;
    delete run;
    js_game_ended(code);
}

void frame() {
    PageRun& run = *gRun;
    if (!run.window->handleEvents()) {
        run.session->engine().quit();
        end(run.session->runFrame(0) ? 0 : 1);
        return;
    }
    const double nowMs = emscripten_get_now();
    if (!run.pageShown || !run.window->active()) {
        standStill(run);
        return;
    }
    if (run.standing) {
        run.standing = false;
        if (run.mixer)
            run.mixer->setPaused(false);
        run.lastMs = nowMs;
    }
    const double delta = playedFrameSeconds((nowMs - run.lastMs) / 1000);
    run.lastMs = nowMs;
    if (!run.session->runFrame(delta)) {
        end(1);
        return;
    }
    if (++run.frames == 1)
        js_first_frame();
    if (run.session->finished() ||
        playedRunLimitReached(run.options, run.frames, run.session->engine().clock()))
        end(0);
}

int playOnPage(const Options& options) {
    // The SDL2 backend asks for a display by name; the page's canvas is it.
    setenv("SDL_VIDEODRIVER", "emscripten", 1);
    auto run = std::make_unique<PageRun>();
    run->options = options;
    auto window = platform::sdl::GameScreen::open({.width = js_page_width(),
                                                   .height = js_page_height(),
                                                   .assetsRoot = platform::assetsDirectory()});
    if (!window) {
        std::cerr << "starhop: " << window.error() << "\n";
        return 1;
    }
    run->window = std::move(*window);
    auto mixer = platform::sdl::MixerSound::open(platform::assetsDirectory());
    if (mixer)
        run->mixer = std::move(*mixer);
    // The page fetches the music and the pictures that the first frame does not need after
    // it.
    run->window->awaitMissingPictures();
    if (run->mixer)
        run->mixer->awaitMissingClips();
    int exitCode = 0;
    run->session =
        Session::start(options,
                       {.frame = run->window.get(),
                        .sound = run->mixer.get(),
                        .noSound = mixer.error(),
                        .showNotice = [](const std::string& text) { js_show_notice(text.c_str()); },
                        .opensLinks = true},
                       exitCode);
    if (!run->session)
        return exitCode;
    run->lastMs = emscripten_get_now();
    gRun = run.release();
    emscripten_set_main_loop(frame, 0, false);
    return 0;
}

bool asksFor(const std::vector<std::string>& args, const std::string& option) {
    return std::find(args.begin(), args.end(), option) != args.end();
}

}  // namespace

extern "C" {

// The page's visibility and focus together: false stops the game and its sound at once,
// since a hidden page gets no frames in which to do it.
EMSCRIPTEN_KEEPALIVE void starhop_page_shown(int shown) {
    if (!gRun)
        return;
    gRun->pageShown = shown != 0;
    if (!gRun->pageShown)
        standStill(*gRun);
}

// The real clock of the game on the page; -1 when none runs.
EMSCRIPTEN_KEEPALIVE double starhop_clock() {
    return gRun ? gRun->session->engine().clock().realTime : -1;
}

// The browser's back gesture: a quick press of the back key, through the game's input gate
// like Escape.
EMSCRIPTEN_KEEPALIVE void starhop_back_key() {
    if (!gRun)
        return;
    platform::Input& input = gRun->session->engine().input();
    input.backKeyDown();
    input.backKeyUp();
}

// Files that the page fetched after the first frame are in place: music that was asked
// for meanwhile starts now, and awaited pictures are drawn from the next frame.
EMSCRIPTEN_KEEPALIVE void starhop_files_arrived() {
    if (gRun && gRun->window)
        gRun->window->picturesArrived();
    if (gRun && gRun->mixer)
        gRun->mixer->clipsArrived();
}

// The page's keyboard: whether a touch at the point (CSS pixels of the canvas) lands on a
// text field, so that the page shows the phone's keyboard within the touch; whether a
// field has the keyboard now; and what the player typed, through the game's input gate.
EMSCRIPTEN_KEEPALIVE int starhop_text_field_at(float x, float y) {
    return gRun && gRun->window->textFieldAt(gRun->session->engine(), x, y) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int starhop_typing() {
    return gRun && gRun->session->engine().input().typingField() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void starhop_type(const char* text) {
    if (gRun)
        gRun->session->engine().input().type(text);
}

EMSCRIPTEN_KEEPALIVE void starhop_erase_letter() {
    if (gRun)
        gRun->session->engine().input().eraseLetter();
}

// A friend's race code from a link opened while the page runs.
EMSCRIPTEN_KEEPALIVE void starhop_offer_race(const char* code) {
    if (gRun)
        starhop::Challenge::Offer(code);
}

EMSCRIPTEN_KEEPALIVE int starhop_standing() {
    return gRun && gRun->standing ? 1 : 0;
}

// The device language of the browser's language list.
EMSCRIPTEN_KEEPALIVE const char* starhop_device_language() {
    static std::string language;
    language = platform::browser::browserLanguage(platform::browser::pageLanguageTags());
    return language.c_str();
}

// Where the CJK font goes, for a language whose texts need it; empty for other languages.
EMSCRIPTEN_KEEPALIVE const char* starhop_cjk_font_for(const char* language) {
    const std::string name(language);
    const bool needed = name.starts_with("Chinese") || name == "Japanese" || name == "Korean";
    return needed ? kCjkFontPath : "";
}
}

int main(int argc, char** argv) {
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
        options.language = starhop_device_language();
    return playOnPage(options);
}
