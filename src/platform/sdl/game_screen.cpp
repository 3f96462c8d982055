#include "platform/sdl/game_screen.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dev_log.h"
#include "platform/sdl/frame_painter.h"
#include "platform/sdl/graphics_device.h"
#include "platform/sdl/process_age.h"

namespace platform::sdl {
namespace {

bool hasDisplay() {
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    // A video driver asked for by name (offscreen, for one) needs no display server.
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
}

// Whether an accelerated renderer is worth asking for. On a machine without a graphics card
// it would draw through OpenGL that the processor emulates (Mesa's llvmpipe), whose driver
// and compiler triple the program's memory and slow its start, and which draws this game at
// three times the cost of SDL's own software renderer.
bool worthAccelerating() {
#if defined(__linux__)
    return hasGraphicsDevice("/dev");
#else
    return true;
#endif
}

// Whether the renderer draws through OpenGL that the processor emulates after all: a
// graphics device that its OpenGL does not drive, or a display server that does not pass it on.
bool drawsThroughEmulatedGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 ||
        !std::string_view(info.name).starts_with("opengl"))
        return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    if (!name)
        return false;
    const std::string_view device(reinterpret_cast<const char*>(name));
    return device.find("llvmpipe") != std::string_view::npos ||
           device.find("softpipe") != std::string_view::npos;
}

bool isBackKey(SDL_Keycode key) {
    return key == SDLK_ESCAPE || key == SDLK_AC_BACK;
}

}  // namespace

// What the pointer and the keys did, pointers in window points, kept in order until the
// frame's input step hands them to the engine's input gate.
struct InputEvent {
    enum class Kind { Down, Move, Up, Wheel, TapKey, BackDown, BackUp, Typed, Erase };
    Kind kind = Kind::Down;
    Vec2 at{};
    float notches = 0;
    std::string typed{};
};

struct GameScreen::Parts {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<FramePainter> painter;

    std::vector<InputEvent> input;
    bool closed = false;
    // A text field has the keyboard: keys type into it, Space included.
    bool typing = false;
    bool focused = true;
    bool minimised = false;
    bool uncovered = false;
    bool firstFrame = true;

    ~Parts() {
        painter.reset();
        if (renderer)
            SDL_DestroyRenderer(renderer);
        if (window)
            SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Drawable pixels per window point, across and down: they differ on a high-density display.
    SDL_FPoint pixelsPerPoint() const {
        int pointsW = 0;
        int pointsH = 0;
        int pixelsW = 0;
        int pixelsH = 0;
        SDL_GetWindowSize(window, &pointsW, &pointsH);
        SDL_GetRendererOutputSize(renderer, &pixelsW, &pixelsH);
        if (pointsW <= 0 || pointsH <= 0)
            return {1, 1};
        return {static_cast<float>(pixelsW) / pointsW, static_cast<float>(pixelsH) / pointsH};
    }

    // The device's safe-area insets, from its points to drawable pixels.
    Insets insets(const Engine& engine) const {
        const Insets points = engine.device().safeAreaInsets();
        const SDL_FPoint k = pixelsPerPoint();
        return {points.left * k.x, points.top * k.y, points.right * k.x, points.bottom * k.y};
    }

    // The window's size in points, and what covers its edges.
    ScreenShape screen(const Engine& engine) const {
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(window, &w, &h);
        return {.width = w, .height = h, .insets = engine.device().safeAreaInsets()};
    }

    Vec2 fingerAt(const SDL_TouchFingerEvent& finger) const {
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(window, &w, &h);
        return {finger.x * static_cast<float>(w), finger.y * static_cast<float>(h)};
    }

    void handle(const SDL_Event& event) {
        using Kind = InputEvent::Kind;
        switch (event.type) {
            case SDL_QUIT:
                closed = true;
                break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        focused = false;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        focused = true;
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        minimised = true;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_SHOWN:
                        minimised = false;
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        uncovered = true;
                        break;
                    default:
                        break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Touches come as finger events of their own; SDL's copies as mouse clicks
                // would press twice.
                if (event.button.button == SDL_BUTTON_LEFT &&
                    event.button.which != SDL_TOUCH_MOUSEID)
                    input.push_back(
                        {event.type == SDL_MOUSEBUTTONDOWN ? Kind::Down : Kind::Up,
                         {static_cast<float>(event.button.x), static_cast<float>(event.button.y)}});
                break;
            case SDL_MOUSEMOTION:
                // Only a held button drags; a mouse passing over the list scrolls nothing.
                if ((event.motion.state & SDL_BUTTON_LMASK) &&
                    event.motion.which != SDL_TOUCH_MOUSEID)
                    input.push_back(
                        {Kind::Move,
                         {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)}});
                break;
            case SDL_MOUSEWHEEL: {
                const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                input.push_back({Kind::Wheel,
                                 {static_cast<float>(event.wheel.mouseX),
                                  static_cast<float>(event.wheel.mouseY)},
                                 event.wheel.preciseY * flip});
                break;
            }
            case SDL_FINGERDOWN:
                input.push_back({Kind::Down, fingerAt(event.tfinger)});
                break;
            case SDL_FINGERMOTION:
                input.push_back({Kind::Move, fingerAt(event.tfinger)});
                break;
            case SDL_FINGERUP:
                input.push_back({Kind::Up, fingerAt(event.tfinger)});
                break;
            case SDL_TEXTINPUT:
                if (typing)
                    input.push_back({.kind = Kind::Typed, .typed = event.text.text});
                break;
            case SDL_KEYDOWN:
                if (typing && event.key.keysym.sym == SDLK_BACKSPACE) {
                    input.push_back({Kind::Erase});
                    break;
                }
                // Ctrl+V pastes what the clipboard holds, as typing it would.
                if (typing && event.key.keysym.sym == SDLK_v &&
                    (event.key.keysym.mod & KMOD_CTRL) && SDL_HasClipboardText()) {
                    if (char* pasted = SDL_GetClipboardText()) {
                        input.push_back({.kind = Kind::Typed, .typed = pasted});
                        SDL_free(pasted);
                    }
                    break;
                }
                if (event.key.repeat)
                    break;
                if (event.key.keysym.sym == SDLK_SPACE && !typing)
                    input.push_back({Kind::TapKey});
                else if (isBackKey(event.key.keysym.sym))
                    input.push_back({Kind::BackDown});
                break;
            case SDL_KEYUP:
                if (isBackKey(event.key.keysym.sym))
                    input.push_back({Kind::BackUp});
                break;
            default:
                break;
        }
    }

    void repaint(const Engine& engine) {
        painter->paint(engine, insets(engine));
        SDL_RenderPresent(renderer);
    }
};

GameScreen::GameScreen(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}
GameScreen::~GameScreen() = default;

Loaded<std::unique_ptr<GameScreen>> GameScreen::open(const ScreenSettings& settings) {
    if (!hasDisplay())
        return Refused{"no display: neither DISPLAY nor WAYLAND_DISPLAY is set"};
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return Refused{std::string("no display: ") + SDL_GetError()};
    auto parts = std::make_unique<Parts>();
    parts->window =
        SDL_CreateWindow("Starhop", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                         settings.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!parts->window)
        return Refused{std::string("cannot open a window: ") + SDL_GetError()};
    SDL_SetWindowMinimumSize(parts->window, 200, 200);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // The software renderer hands its frame straight to the window system; by default SDL
    // would pass it through OpenGL, which costs most of a frame where that is emulated.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // A renderer the player names (SDL_RENDER_DRIVER=software, opengl, ...) is taken as it is.
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool named = asked && *asked;
    if (named || worthAccelerating())
        parts->renderer = SDL_CreateRenderer(parts->window, -1,
                                             SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (parts->renderer && !named && drawsThroughEmulatedGl(parts->renderer)) {
        SDL_DestroyRenderer(parts->renderer);
        parts->renderer = nullptr;
    }
    if (!parts->renderer)
        parts->renderer = SDL_CreateRenderer(parts->window, -1, SDL_RENDERER_SOFTWARE);
    if (!parts->renderer)
        return Refused{std::string("cannot draw in the window: ") + SDL_GetError()};
    const std::string icon = (settings.assetsRoot / "art" / "logo.png").string();
    if (SDL_Surface* picture = IMG_Load(icon.c_str())) {
        SDL_SetWindowIcon(parts->window, picture);
        SDL_FreeSurface(picture);
    }
    parts->painter = std::make_unique<FramePainter>(parts->renderer, settings.assetsRoot);
    SDL_StopTextInput();
    return std::unique_ptr<GameScreen>(new GameScreen(std::move(parts)));
}

bool GameScreen::handleEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event))
        parts_->handle(event);
    return !parts_->closed;
}

bool GameScreen::active() const {
    return parts_->focused && !parts_->minimised;
}

void GameScreen::waitUntilActive(const Engine& engine) {
    while (!parts_->closed && !active()) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, 250))
            parts_->handle(event);
        handleEvents();
        if (std::exchange(parts_->uncovered, false) && !parts_->minimised)
            parts_->repaint(engine);
    }
    // What was pressed while the game stood still is not for the game; a key let go then
    // is let go for it too.
    std::erase_if(parts_->input,
                  [](const InputEvent& event) { return event.kind != InputEvent::Kind::BackUp; });
}

void GameScreen::showNotice(const std::string& text) {
    parts_->painter->showNotice(text);
}

bool GameScreen::copyToClipboard(const std::string& text) {
    return SDL_SetClipboardText(text.c_str()) == 0;
}

void GameScreen::awaitMissingPictures() {
    parts_->painter->awaitMissingPictures();
}

void GameScreen::picturesArrived() {
    parts_->painter->picturesArrived();
}

void GameScreen::pollInput(Engine& engine) {
    Parts& p = *parts_;
    Input& gate = engine.input();
    gate.setScreen(p.screen(engine));
    for (const InputEvent& event : p.input) {
        using Kind = InputEvent::Kind;
        switch (event.kind) {
            case Kind::Down:
                gate.pointerDown(event.at);
                break;
            case Kind::Move:
                gate.pointerMove(event.at);
                break;
            case Kind::Up:
                gate.pointerUp(event.at);
                break;
            case Kind::Wheel:
                gate.wheel(event.at, event.notches);
                break;
            case Kind::TapKey:
                gate.tapKey();
                break;
            case Kind::BackDown:
                gate.backKeyDown();
                break;
            case Kind::BackUp:
                gate.backKeyUp();
                break;
            case Kind::Typed:
                gate.type(event.typed);
                break;
            case Kind::Erase:
                gate.eraseLetter();
                break;
        }
    }
    p.input.clear();
}

void GameScreen::draw(const Engine& engine) {
    Parts& p = *parts_;
    p.painter->observe(engine);
    p.repaint(engine);
    if (std::exchange(p.firstFrame, false)) {
        if (const std::optional<double> age = processAgeSeconds()) {
            char seconds[32];
            std::snprintf(seconds, sizeof seconds, "%.2f", *age);
            engine.log().info(std::string("window: the first frame is shown ") + seconds +
                              " s after the program started");
        }
        // Which renderer the window took: OpenGL on a graphics card, software without one.
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(p.renderer, &info) == 0)
            engine.log().info(std::string("window: drawing with the ") + info.name + " renderer");
    }
    // Keys type only while a field has the keyboard; SDL would otherwise turn every key
    // into text, and a phone shows its keyboard while text input is on.
    const bool typing = engine.input().typingField() != nullptr;
    if (typing != p.typing) {
        p.typing = typing;
        if (typing)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
}

}  // namespace platform::sdl
