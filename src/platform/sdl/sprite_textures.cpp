#include "platform/sdl/sprite_textures.h"

#include <SDL_image.h>

#include <cmath>
#include <utility>

#include "platform/dev_log.h"

namespace platform::sdl {

SpriteTextures::SpriteTextures(SDL_Renderer* renderer, std::filesystem::path assetsRoot)
    : renderer_(renderer), root_(std::move(assetsRoot)) {
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

SpriteTextures::~SpriteTextures() {
    for (auto& [size, copy] : copies_)
        SDL_DestroyTexture(copy.texture);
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

SDL_Texture* SpriteTextures::sized(SDL_Texture* picture, float width, float height) {
    if (!software_ || !picture)
        return picture;
    // Whole pixels as SDL takes them from a drawn rectangle: cut towards zero.
    const Size size{picture, static_cast<int>(std::abs(width)), static_cast<int>(std::abs(height))};
    int pictureWidth = 0;
    int pictureHeight = 0;
    SDL_QueryTexture(picture, nullptr, nullptr, &pictureWidth, &pictureHeight);
    if (size.width <= 0 || size.height <= 0 ||
        (size.width == pictureWidth && size.height == pictureHeight))
        return picture;
    if (auto it = copies_.find(size); it != copies_.end()) {
        it->second.drawn = true;
        return it->second.texture;
    }
    SDL_Texture* copy = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_TARGET, size.width, size.height);
    if (!copy)
        return picture;
    // Scaled as the renderer would scale it when drawing: the same filter, no tint, no
    // blending; the copy is tinted and blended when it is drawn.
    SDL_ScaleMode filter = SDL_ScaleModeLinear;
    SDL_GetTextureScaleMode(picture, &filter);
    SDL_SetTextureScaleMode(copy, filter);
    SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, copy);
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(picture, 255, 255, 255);
    SDL_SetTextureAlphaMod(picture, 255);
    SDL_RenderCopy(renderer_, picture, nullptr, nullptr);
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(renderer_, target);
    copies_.emplace(size, Copy{copy, true});
    return copy;
}

void SpriteTextures::endFrame() {
    for (auto it = copies_.begin(); it != copies_.end();) {
        if (std::exchange(it->second.drawn, false)) {
            ++it;
        } else {
            SDL_DestroyTexture(it->second.texture);
            it = copies_.erase(it);
        }
    }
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
