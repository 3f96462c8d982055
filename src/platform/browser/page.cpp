/*
 * Carries calls both ways between the game and the JavaScript around its canvas. Outward, small
 * C++ functions pass through EM_JS snippets to optional hooks on Module, or to Emscripten's clock
 * and main loop. Inward, the page calls the exported starhop_ functions, and those that concern
 * the running game go on to the one listener set by listenToPage. The two language functions at
 * the end need no listener, so the page can call them before a game exists.
 */
#include "platform/browser/page.h"

#include <emscripten.h>

#include "platform/browser/browser_device.h"

namespace platform::browser {
namespace {

// Where the desktop backend looks for the font that draws Chinese, Japanese and Korean;
// the page writes the fetched font there before main.
constexpr const char* kCjkFontPath = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";

// Not owned: whoever registers a listener passes null to listenToPage before destroying it, or the
// next page call would reach a dead object.
PageListener* gListener = nullptr;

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

EM_JS(void, js_mark_start_step, (const char* step), {
    performance.mark("starhop: " + UTF8ToString(step));
});

EM_JS(int, js_page_width, (), { return window.innerWidth; });
EM_JS(int, js_page_height, (), { return window.innerHeight; });
// clang-format on

}  // namespace

void listenToPage(PageListener* listener) {
    gListener = listener;
}

double pageSeconds() {
    // Emscripten counts in milliseconds: 2500 becomes 2.5 seconds.
    return emscripten_get_now() / 1000;
}

int pageWidth() {
    return js_page_width();
}

int pageHeight() {
    return js_page_height();
}

void showPageNotice(const std::string& text) {
    js_show_notice(text.c_str());
}

void markStartStep(const char* step) {
    js_mark_start_step(step);
}

void tellFirstFrame() {
    js_first_frame();
}

void tellGameEnded(int exitCode) {
    js_game_ended(exitCode);
}

void runOnAnimationFrames(void (*frame)()) {
    // A rate of 0 ties the loop to the browser's requestAnimationFrame; false lets this call
    // return to its caller instead of unwinding the stack.
    emscripten_set_main_loop(frame, 0, false);
}

void stopAnimationFrames() {
    emscripten_cancel_main_loop();
}

}  // namespace platform::browser

using platform::browser::gListener;

extern "C" {

EMSCRIPTEN_KEEPALIVE void starhop_page_shown(int shown) {
    if (gListener)
        gListener->pageShown(shown != 0);
}

// -1 when no game runs.
EMSCRIPTEN_KEEPALIVE double starhop_clock() {
    return gListener ? gListener->clock() : -1;
}

EMSCRIPTEN_KEEPALIVE void starhop_back_key() {
    if (gListener)
        gListener->backGesture();
}

EMSCRIPTEN_KEEPALIVE void starhop_files_arrived() {
    if (gListener)
        gListener->filesArrived();
}

EMSCRIPTEN_KEEPALIVE int starhop_text_field_at(float x, float y) {
    return gListener && gListener->textFieldAt(x, y) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int starhop_typing() {
    return gListener && gListener->typing() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void starhop_type(const char* text) {
    if (gListener)
        gListener->type(text);
}

EMSCRIPTEN_KEEPALIVE void starhop_erase_letter() {
    if (gListener)
        gListener->eraseLetter();
}

EMSCRIPTEN_KEEPALIVE void starhop_offer_race(const char* code) {
    if (gListener)
        gListener->offerRace(code);
}

EMSCRIPTEN_KEEPALIVE int starhop_standing() {
    return gListener && gListener->standing() ? 1 : 0;
}

// The device language of the browser's language list.
EMSCRIPTEN_KEEPALIVE const char* starhop_device_language() {
    // Static so that the characters outlive the return; the pointer holds until the next call
    // assigns a new value.
    static std::string language;
    language = platform::browser::browserLanguage(platform::browser::pageLanguageTags());
    return language.c_str();
}

// Where the CJK font goes, for a language whose texts need it; empty for other languages.
EMSCRIPTEN_KEEPALIVE const char* starhop_cjk_font_for(const char* language) {
    const std::string name(language);
    // Any name that begins with "Chinese" matches, whatever follows; the other two must match
    // exactly.
    const bool needed = name.starts_with("Chinese") || name == "Japanese" || name == "Korean";
    return needed ? platform::browser::kCjkFontPath : "";
}
}
