#pragma once
// The user interface over the world: each laid-out element's image (a sprite, stretched or
// nine-sliced, or a plain colour, filled from the bottom up), then its text, fitted to its
// box and centred in it; what lies in a scroll view is cut to the view. An open window
// darkens the screen behind it. A button that is not interactable is drawn dimmed.

#include <SDL.h>

#include <string>

#include "platform/sdl/label_fit.h"
#include "platform/sdl/sprite_textures.h"
#include "platform/sdl/text_textures.h"
#include "platform/ui/ui_layout.h"

namespace platform::sdl {

class ElementClip;

class UiPainter {
public:
    UiPainter(SDL_Renderer* renderer, SpriteTextures& sprites, TextTextures& texts)
        : renderer_(renderer), sprites_(sprites), texts_(texts) {}

    void paint(const Engine& engine, const UiLayout& layout);
    // A short notice of the device over everything, low on the screen.
    void paintNotice(const Engine& engine, const UiLayout& layout, const std::string& text,
                     float opacity);

private:
    void paintImage(const Engine& engine, const UiElement& element, Color tint, ElementClip& clip);
    void paintText(const Engine& engine, const UiLayout& layout, const UiElement& element,
                   ElementClip& clip, Color tint);

    SDL_Renderer* renderer_;
    SpriteTextures& sprites_;
    TextTextures& texts_;
};

}  // namespace platform::sdl
