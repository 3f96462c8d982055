#pragma once
// Texts as textures: DejaVu Sans first, then a CJK face, chosen character by character so
// that every language of the game renders without boxes. Texts are drawn white, to be
// tinted when drawn, and kept by text, pixel size and wrap width while they are in use.
// It also finds the size at which a text fits a box, without drawing it. Both lay out a
// text of at most platform::kLaidOutCharacters characters: a longer one is cut, with "…".

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/sdl/label_fit.h"

namespace platform {
class DevLog;
}

namespace platform::sdl {

struct TextPicture {
    SDL_Texture* texture = nullptr;  // none for an empty text
    int width = 0;
    int height = 0;
};

class TextTextures final : public TextMeasure {
public:
    explicit TextTextures(SDL_Renderer* renderer);
    ~TextTextures() override;
    TextTextures(const TextTextures&) = delete;
    TextTextures& operator=(const TextTextures&) = delete;

    // Lines wider than wrapWidth pixels break where the languages allow (line_breaks.h);
    // 0 never breaks but at a newline.
    const TextPicture& picture(const std::string& text, int pixelSize, int wrapWidth, DevLog& log);
    TextFit fit(const std::string& text, int pixelSize, int floorSize, int boxWidth, int boxHeight,
                DevLog& log) override;
    // Forgets the pictures and fits not asked for in the last few frames.
    void endFrame();

private:
    struct Run {
        TTF_Font* font;
        std::string text;
    };
    struct Entry {
        TextPicture picture;
        std::uint64_t usedAt = 0;
    };
    struct FitEntry {
        TextFit fit;
        std::uint64_t usedAt = 0;
    };
    struct Extent {
        int width = 0;
        int height = 0;
    };

    bool openFonts(DevLog& log);
    TTF_Font* fontFor(char32_t codepoint) const;
    std::vector<Run> runs(const std::string& text) const;
    int measure(const std::string& text) const;
    std::vector<std::string> wrap(const std::string& text, int wrapWidth) const;
    void setSize(int pixelSize);
    int lineHeight(const std::string& line) const;
    Extent extent(const std::string& text, int pixelSize, int wrapWidth);
    SDL_Surface* renderLine(const std::string& line) const;
    TextPicture render(const std::string& text, int pixelSize, int wrapWidth);

    SDL_Renderer* renderer_;
    std::vector<TTF_Font*> fonts_;  // in order of preference
    bool triedFonts_ = false;
    int pixelSize_ = 0;
    std::map<std::tuple<std::string, int, int>, Entry> cache_;
    std::map<std::tuple<std::string, int, int, int, int>, FitEntry> fits_;
    std::uint64_t frame_ = 0;
};

}  // namespace platform::sdl
