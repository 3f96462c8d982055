#pragma once
// The pictures of the asset catalogue as textures of one renderer, read from their PNG
// files on first use and kept, and copies of them at the sizes and turns they are drawn. A
// picture that cannot be read is said once in the developer log and drawn as nothing.
//
// In the page the pictures that the first frame does not need come after it: there a picture
// whose file is not there yet is awaited, drawn as nothing without a word, and read once
// picturesArrived is called.

#include <SDL.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "platform/math.h"
#include "platform/scene/sprite.h"

namespace platform {
class DevLog;
}

namespace platform::sdl {

class SpriteTextures {
public:
    SpriteTextures(SDL_Renderer* renderer, std::filesystem::path assetsRoot);
    ~SpriteTextures();
    SpriteTextures(const SpriteTextures&) = delete;
    SpriteTextures& operator=(const SpriteTextures&) = delete;

    SDL_Texture* texture(const SpriteAsset& sprite, DevLog& log);

    // A missing picture file is one still on its way, not an error.
    void awaitMissingPictures() { awaitMissing_ = true; }
    // Files have come: the awaited pictures are read again when next drawn.
    void picturesArrived();

    // A picture as drawn at width x height pixels (either may be negative, for a mirrored
    // picture): for the software renderer a copy scaled to that size once, as it would
    // otherwise scale the picture again every time it draws it; elsewhere the picture itself.
    SDL_Texture* sized(SDL_Texture* picture, float width, float height);
    // A picture of the catalogue centred on a point, `degrees` clockwise on screen, as
    // drawPicture draws it, through its copy at the size drawn; for the software renderer a
    // picture drawn at the same turn in two frames running is turned once into a copy kept
    // while it is drawn so, as a racer keeps its heading through a hop and on its point,
    // where the renderer would turn it again, pixel by pixel, every frame.
    void draw(SDL_Texture* picture, SDL_FPoint centre, float width, float height, float degrees,
              Color tint);
    // After each frame painted: the copies of sizes and turns not drawn in it are let go, so
    // that a picture growing or turning in an animation leaves none behind.
    void endFrame();

private:
    struct Size {
        SDL_Texture* picture;
        int width;
        int height;
        auto operator<=>(const Size&) const = default;
    };
    struct Copy {
        SDL_Texture* texture;
        bool drawn;  // in the frame being painted
    };
    struct Turn {
        SDL_Texture* picture;  // as sized
        float width;
        float height;
        float degrees;
        auto operator<=>(const Turn&) const = default;
    };
    struct TurnedCopy {
        SDL_Texture* texture;
        SDL_Point corner;  // where the unturned picture's top left stands in it
        bool drawn;
    };

    const TurnedCopy* turned(const Turn& turn);

    SDL_Renderer* renderer_;
    std::filesystem::path root_;
    bool software_ = false;
    bool awaitMissing_ = false;
    std::map<std::string, SDL_Texture*, std::less<>> byFile_;  // null: could not be read
    std::set<std::string> awaited_;                            // of byFile_'s nulls
    std::map<Size, Copy> copies_;
    std::map<Turn, TurnedCopy> turnedCopies_;
    std::set<Turn> turnsSeen_;  // in the frame before and the frame being painted, uncopied
    std::set<Turn> turnsSeenBefore_;
};

// The border of a stretchable plate, in pixels from each edge; 0 for a picture that
// stretches whole. These are the plates that assets/art/README.md lists.
int nineSliceBorder(std::string_view spriteName);

}  // namespace platform::sdl
