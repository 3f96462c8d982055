#pragma once
// The screen the game is played on: the desktop's window (portrait by default, resizable to
// any shape) or the page's canvas, drawn at the display's own pixel density. As the run's
// backend it hands clicks, touches, the wheel and keys to the engine's input gate, which
// decides what they land on, and draws every frame. Space taps the tap area; Escape is the
// back key while held. While it has lost the focus or is minimised the
// game must stand still: active() says so. While a text field has the keyboard, keys type
// into it and Backspace takes a letter away.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/loaded.h"

namespace platform::sdl {

struct ScreenSettings {
    int width = 540;  // in screen points
    int height = 960;
    std::filesystem::path assetsRoot;
};

class GameScreen final : public FrameHooks {
public:
    // Refused, with the reason, when no display can show it.
    static Loaded<std::unique_ptr<GameScreen>> open(const ScreenSettings& settings);
    ~GameScreen() override;

    // Takes in what happened since the last call; false once the player has closed it.
    bool handleEvents();
    bool active() const;
    // Waits until the window is active again or closed, repainting it when it is uncovered.
    void waitUntilActive(const Engine& engine);

    // A short notice over the game, as a phone shows a toast.
    void showNotice(const std::string& text);
    // Puts the text on the desktop's clipboard; false when the desktop refuses it.
    bool copyToClipboard(const std::string& text);
    // In the page, pictures whose files come after the first frame are awaited rather than
    // refused (SpriteTextures), and read once the page says the files have come.
    void awaitMissingPictures();
    void picturesArrived();
    void pollInput(Engine& engine) override;
    void draw(const Engine& engine) override;

private:
    struct Parts;
    explicit GameScreen(std::unique_ptr<Parts> parts);
    std::unique_ptr<Parts> parts_;
};

}  // namespace platform::sdl
