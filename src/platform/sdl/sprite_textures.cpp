#include "platform/sdl/sprite_textures.h"

#include <SDL_image.h>

#include "platform/dev_log.h"

namespace platform::sdl {

SpriteTextures::SpriteTextures(SDL_Renderer* renderer, std::filesystem::path assetsRoot)
    : renderer_(renderer), root_(std::move(assetsRoot)) {}

SpriteTextures::~SpriteTextures() {
    for (auto& [file, texture] : byFile_)
        if (texture)
            SDL_DestroyTexture(texture);
}

SDL_Texture* SpriteTextures::texture(const SpriteAsset& sprite, DevLog& log) {
    if (auto it = byFile_.find(sprite.file); it != byFile_.end())
        return it->second;
    SDL_Texture* texture = nullptr;
    if (sprite.file.empty()) {
        log.error("drawing: sprite \"" + sprite.name + "\" has no picture file");
    } else {
        const std::string path = (root_ / sprite.file).string();
        texture = IMG_LoadTexture(renderer_, path.c_str());
        if (!texture)
            log.error("drawing: cannot read the picture of sprite \"" + sprite.name + "\" at " +
                      path + ": " + IMG_GetError());
        else
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    byFile_.emplace(sprite.file, texture);
    return texture;
}

int nineSliceBorder(std::string_view name) {
    struct Plate {
        std::string_view prefix;
        int border;
    };
    static constexpr Plate kPlates[] = {
        {"windowPanel", 56}, {"windowHeader", 44}, {"panelInner", 32},
        {"buttonRound", 0},  {"button", 48},       {"shopCell", 36},
        {"pricePlate", 24},  {"miniMapStrip", 24}, {"miniMapFill", 24},
    };
    for (const Plate& plate : kPlates)
        if (name.starts_with(plate.prefix))
            return plate.border;
    return 0;
}

}  // namespace platform::sdl
