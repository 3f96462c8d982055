#pragma once
// The pictures of the asset catalogue as textures of one renderer, read from their PNG
// files on first use and kept. A picture that cannot be read is said once in the developer
// log and drawn as nothing.

#include <SDL.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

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

private:
    SDL_Renderer* renderer_;
    std::filesystem::path root_;
    std::map<std::string, SDL_Texture*, std::less<>> byFile_;  // null: could not be read
};

// The border of a stretchable plate, in pixels from each edge; 0 for a picture that
// stretches whole. These are the plates that assets/art/README.md lists.
int nineSliceBorder(std::string_view spriteName);

}  // namespace platform::sdl
