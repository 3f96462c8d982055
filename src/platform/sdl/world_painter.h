#pragma once
// The race world as the scene's camera sees it: a tiled star field, then the lines, trails,
// sprites and particle bursts in the order of their sorting. Trails and bursts outlive a
// single frame, so the painter follows every frame (observe) and draws when asked (paint);
// they belong to their scene, and a scene load ends them all.

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/math.h"
#include "platform/scene/assets.h"
#include "platform/sdl/sprite_textures.h"
#include "platform/sdl/triangle_fill.h"

namespace platform {
class Engine;
class ParticleBurst;
class TrailRenderer;
}  // namespace platform

namespace platform::sdl {

class WorldPainter {
public:
    WorldPainter(SDL_Renderer* renderer, SpriteTextures& textures, TriangleFill& triangles,
                 Assets& catalogue);
    ~WorldPainter();
    WorldPainter(const WorldPainter&) = delete;
    WorldPainter& operator=(const WorldPainter&) = delete;

    // Once a frame, after the frame's steps: where the trails went, which bursts began.
    void observe(const Engine& engine);
    void paint(const Engine& engine, int width, int height);

private:
    struct View;
    struct TrailPoint {
        Vec2 at;
        double time;  // real
    };
    struct Trail {
        std::weak_ptr<void> life;  // of the object the history belongs to
        std::deque<TrailPoint> points;
    };
    struct BurstSeen {
        std::weak_ptr<void> life;
        int timesPlayed = 0;
    };
    // A burst in flight; it goes on after its object is hidden or gone.
    struct Burst {
        Vec2 at;
        Color color;
        int count = 0;
        float lifetime = 1;
        double startedAt = 0;  // scaled
        std::uint64_t seed = 0;
    };

    void paintBackground(const View& view, Color clear, const Engine& engine);
    void paintTrail(const View& view, const TrailRenderer& trail);
    void paintBurst(const View& view, const Burst& burst, double now, const Engine& engine);
    SDL_Texture* named(const char* sprite, const Engine& engine, const SpriteAsset** asset);
    SDL_Texture* scaledTile(SDL_Texture* picture, int width, int height);
    SDL_Texture* shiftedTile(int shift);

    SDL_Renderer* renderer_;
    SpriteTextures& textures_;
    TriangleFill& triangles_;
    Assets& catalogue_;
    std::unordered_map<const TrailRenderer*, Trail> trails_;
    std::unordered_map<const ParticleBurst*, BurstSeen> burstsSeen_;
    std::vector<Burst> bursts_;
    std::uint64_t sceneLoadsSeen_ = 0;
    SDL_Texture* tile_ = nullptr;  // the star field at the screen's scale
    int tileWidth_ = 0;
    int tileHeight_ = 0;
    // The tile with its columns turned round by 1, 2 and 3 pixels, made as they are needed.
    SDL_Texture* shiftedTiles_[3] = {};
};

}  // namespace platform::sdl
