#pragma once
// The game drawn without a window or a display: SDL's software renderer on a picture in
// memory, for screenshots and the drawing benchmark. As the run's backend it follows every
// frame, so trails and bursts stand as they would in the window; it paints when asked.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/loaded.h"
#include "platform/sdl/picture.h"

namespace platform::sdl {

class OffscreenCanvas final : public FrameHooks {
public:
    // Refused, with the reason, when the picture or its renderer cannot be made.
    static Loaded<std::unique_ptr<OffscreenCanvas>> create(int width, int height,
                                                           const std::filesystem::path& assetsRoot);
    ~OffscreenCanvas() override;

    void draw(const Engine& engine) override;
    // A short notice over the game, as a phone shows a toast.
    void showNotice(const std::string& text);
    void paint(const Engine& engine);
    // What was painted last, as a PNG file or in memory.
    bool savePng(const std::filesystem::path& file, std::string& error) const;
    Picture picture() const;

private:
    struct Parts;
    explicit OffscreenCanvas(std::unique_ptr<Parts> parts);
    std::unique_ptr<Parts> parts_;
};

}  // namespace platform::sdl
