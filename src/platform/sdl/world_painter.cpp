#include "platform/sdl/world_painter.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_burst.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/trail_renderer.h"
#include "platform/sdl/sdl_draw.h"
#include "platform/ui/ui_layout.h"

namespace platform::sdl {
namespace {

// The star field drifts at this fraction of the camera's speed, so it reads as far away.
constexpr float kBackgroundDrift = 0.5f;
// A burst's explosion pictures play over this fraction of its lifetime; sparks fly longer.
constexpr float kFlashShare = 0.6f;
constexpr int kExplosionFrames = 6;
// With reduced motion a burst is over in this fraction of its lifetime: a short flash, the
// sparks hardly flying.
constexpr float kReducedMotionBurstShare = 0.35f;

bool sameObject(const std::weak_ptr<void>& a, const std::weak_ptr<void>& b) {
    return !a.expired() && !a.owner_before(b) && !b.owner_before(a);
}

// splitmix64: a burst's sparks scatter the same way on every run.
float unitRandom(std::uint64_t seed) {
    seed += 0x9E3779B97F4A7C15ull;
    seed = (seed ^ (seed >> 30)) * 0xBF58476D1CE4E5B9ull;
    seed = (seed ^ (seed >> 27)) * 0x94D049BB133111EBull;
    seed ^= seed >> 31;
    return static_cast<float>(seed >> 40) / static_cast<float>(1ull << 24);
}

}  // namespace

struct WorldPainter::View {
    Vec2 centre;
    float ppu = 1;  // screen pixels per world unit
    int width = 0;
    int height = 0;

    SDL_FPoint toScreen(Vec2 p) const {
        return {width / 2.0f + (p.x - centre.x) * ppu, height / 2.0f - (p.y - centre.y) * ppu};
    }
    bool sees(Vec2 p, float radius) const {
        const float hw = width / 2.0f / ppu + radius;
        const float hh = height / 2.0f / ppu + radius;
        return std::abs(p.x - centre.x) <= hw && std::abs(p.y - centre.y) <= hh;
    }
};

WorldPainter::WorldPainter(SDL_Renderer* renderer, SpriteTextures& textures,
                           TriangleFill& triangles, Assets& catalogue)
    : renderer_(renderer), textures_(textures), triangles_(triangles), catalogue_(catalogue) {}

SDL_Texture* WorldPainter::named(const char* sprite, const Engine& engine,
                                 const SpriteAsset** asset) {
    *asset = catalogue_.findSprite(sprite);
    return *asset ? textures_.texture(**asset, engine.log()) : nullptr;
}

void WorldPainter::observe(const Engine& engine) {
    // A burst plays on after its object has gone, but not into the next race.
    if (engine.sceneLoads() != sceneLoadsSeen_) {
        sceneLoadsSeen_ = engine.sceneLoads();
        bursts_.clear();
        trails_.clear();
    }
    // A trail fades in real time, as the frames are seen: a paused race keeps no tails.
    const double realNow = engine.clock().realTime;

    std::unordered_map<const TrailRenderer*, Trail> trails;
    for (const TrailRenderer* renderer : engine.findComponents<TrailRenderer>()) {
        Trail trail;
        if (auto it = trails_.find(renderer);
            it != trails_.end() && sameObject(it->second.life, renderer->lifeToken()))
            trail = std::move(it->second);
        else
            trail.life = renderer->lifeToken();
        const Vec2 at = renderer->transform().position().xy();
        if (renderer->emitting) {
            if (trail.points.empty() || !(trail.points.back().at == at))
                trail.points.push_back({at, realNow});
            else
                trail.points.back().time = realNow;
        }
        while (!trail.points.empty() && realNow - trail.points.front().time > renderer->time)
            trail.points.pop_front();
        trails.emplace(renderer, std::move(trail));
    }
    trails_ = std::move(trails);

    const double now = engine.clock().scaledTime;
    const float burstShare = engine.presentation().reduceMotion ? kReducedMotionBurstShare : 1;
    std::unordered_map<const ParticleBurst*, BurstSeen> seen;
    for (const ParticleBurst* burst : engine.findComponents<ParticleBurst>(true)) {
        BurstSeen entry{burst->lifeToken(), 0};
        if (auto it = burstsSeen_.find(burst);
            it != burstsSeen_.end() && sameObject(it->second.life, burst->lifeToken()))
            entry = it->second;
        const float lifetime = burst->lifetime * burstShare;
        if (burst->timesPlayed() > entry.timesPlayed && now - burst->playedAt() < lifetime)
            bursts_.push_back({burst->playedPosition().xy(), burst->color, burst->count, lifetime,
                               burst->playedAt(),
                               burst->playedFrame() * 7919u + burst->timesPlayed()});
        entry.timesPlayed = burst->timesPlayed();
        seen.emplace(burst, std::move(entry));
    }
    burstsSeen_ = std::move(seen);
    std::erase_if(bursts_, [now](const Burst& b) { return now - b.startedAt >= b.lifetime; });
}

WorldPainter::~WorldPainter() {
    for (SDL_Texture* shifted : shiftedTiles_)
        if (shifted)
            SDL_DestroyTexture(shifted);
    if (tile_)
        SDL_DestroyTexture(tile_);
}

SDL_Texture* WorldPainter::scaledTile(SDL_Texture* picture, int width, int height) {
    if (tile_ && tileWidth_ == width && tileHeight_ == height)
        return tile_;
    for (SDL_Texture*& shifted : shiftedTiles_)
        if (shifted)
            SDL_DestroyTexture(std::exchange(shifted, nullptr));
    if (tile_)
        SDL_DestroyTexture(std::exchange(tile_, nullptr));
    // In the screen's own format the tiles are plain copies, row by row, for the software
    // renderer; in any other it converts every pixel of the screen every frame.
    tile_ = SDL_CreateTexture(renderer_, screenFormat(renderer_), SDL_TEXTUREACCESS_TARGET, width,
                              height);
    if (!tile_)
        tile_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                  width, height);
    if (!tile_)
        return nullptr;
    tileWidth_ = width;
    tileHeight_ = height;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, tile_);
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
    drawPicture(renderer_, picture, {width / 2.0f, height / 2.0f}, static_cast<float>(width),
                static_cast<float>(height), 0, {1, 1, 1, 1});
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(renderer_, previous);
    SDL_SetTextureBlendMode(tile_, SDL_BLENDMODE_NONE);
    return tile_;
}

SDL_Texture* WorldPainter::shiftedTile(int shift) {
    SDL_Texture*& shifted = shiftedTiles_[shift - 1];
    if (shifted)
        return shifted;
    Uint32 format = 0;
    SDL_QueryTexture(tile_, &format, nullptr, nullptr, nullptr);
    shifted =
        SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, tileWidth_, tileHeight_);
    if (!shifted)
        return nullptr;
    // Column c of the shifted tile is column c - shift of the tile, round its width.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, shifted);
    const SDL_Rect tail{tileWidth_ - shift, 0, shift, tileHeight_};
    const SDL_Rect front{0, 0, shift, tileHeight_};
    SDL_RenderCopy(renderer_, tile_, &tail, &front);
    const SDL_Rect head{0, 0, tileWidth_ - shift, tileHeight_};
    const SDL_Rect back{shift, 0, tileWidth_ - shift, tileHeight_};
    SDL_RenderCopy(renderer_, tile_, &head, &back);
    SDL_SetRenderTarget(renderer_, previous);
    SDL_SetTextureBlendMode(shifted, SDL_BLENDMODE_NONE);
    return shifted;
}

void WorldPainter::paintBackground(const View& view, Color clear, const Engine& engine) {
    const SpriteAsset* asset = nullptr;
    SDL_Texture* picture = named("background", engine, &asset);
    SDL_Texture* tile = nullptr;
    int tw = 1;
    int th = 1;
    if (picture) {
        // Whole pixels, so the tiles meet without seams; the tile is scaled once per window
        // size, as the software renderer would spend most of a frame scaling it every time.
        const Vec2 size = asset->sizeInUnits() * view.ppu;
        tw = std::max(1, static_cast<int>(std::lround(size.x)));
        th = std::max(1, static_cast<int>(std::lround(size.y)));
        tile = scaledTile(picture, tw, th);
    }
    // The tiles cover the whole screen and replace what was there: a clear under them would
    // only be drawn over.
    if (!tile) {
        const SDL_Color c = toSdl(clear);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
        SDL_RenderClear(renderer_);
    }
    if (!picture)
        return;
    const SDL_FPoint corner = view.toScreen(view.centre * (1 - kBackgroundDrift));
    int x0 = static_cast<int>(std::lround(corner.x)) % tw;
    int y0 = static_cast<int>(std::lround(corner.y)) % th;
    if (x0 > 0)
        x0 -= tw;
    if (y0 > 0)
        y0 -= th;
    // SDL copies rows fastest, past the caches, where they start on 16 bytes both in the
    // tile and on the screen: a tile a whole number of 4-pixel groups wide is copied from a
    // copy with its columns turned round, so that its columns start where that holds.
    SDL_Texture* copied = tile ? tile : picture;
    if (const int shift = ((x0 % 4) + 4) % 4; tile && tw % 4 == 0 && shift != 0) {
        if (SDL_Texture* shifted = shiftedTile(shift)) {
            copied = shifted;
            x0 -= shift;
        }
    }
    for (int y = y0; y < view.height; y += th) {
        for (int x = x0; x < view.width; x += tw) {
            const SDL_Rect dest{x, y, tw, th};
            SDL_RenderCopy(renderer_, copied, nullptr, &dest);
        }
    }
}

void WorldPainter::paintTrail(const View& view, const TrailRenderer& renderer) {
    auto it = trails_.find(&renderer);
    if (it == trails_.end() || it->second.points.size() < 2)
        return;
    std::vector<SDL_FPoint> points;
    points.reserve(it->second.points.size());
    for (const TrailPoint& p : it->second.points)
        points.push_back(view.toScreen(p.at));
    drawRibbon(triangles_, points, renderer.width * view.ppu, renderer.color);
}

void WorldPainter::paintBurst(const View& view, const Burst& burst, double now,
                              const Engine& engine) {
    const float age = static_cast<float>(now - burst.startedAt);
    const float t = std::clamp(age / std::max(burst.lifetime, 1e-3f), 0.0f, 1.0f);
    if (!view.sees(burst.at, 4))
        return;
    const SDL_FPoint centre = view.toScreen(burst.at);
    if (t < kFlashShare) {
        const int frame =
            std::min(kExplosionFrames - 1, static_cast<int>(t / kFlashShare * kExplosionFrames));
        const std::string name = "explosion" + std::to_string(frame);
        const SpriteAsset* asset = nullptr;
        if (SDL_Texture* texture = named(name.c_str(), engine, &asset)) {
            const Vec2 size = asset->sizeInUnits() * view.ppu;
            drawPicture(renderer_, textures_.sized(texture, size.x, size.y), centre, size.x, size.y,
                        0, {1, 1, 1, 1});
        }
    }
    const SpriteAsset* spark = nullptr;
    SDL_Texture* texture = named("spark", engine, &spark);
    if (!texture)
        return;
    std::vector<Quad> quads;
    quads.reserve(static_cast<std::size_t>(std::max(burst.count, 0)));
    const float size = spark->sizeInUnits().x * view.ppu * (1 - 0.6f * t);
    for (int i = 0; i < burst.count; ++i) {
        const std::uint64_t seed = burst.seed * 131 + static_cast<std::uint64_t>(i) * 2;
        const float angle = unitRandom(seed) * 6.2831853f;
        const float speed = 1.5f + 2.5f * unitRandom(seed + 1);  // world units per second
        const float reach = speed * age * (1 - 0.5f * t);
        const Vec2 at{burst.at.x + std::cos(angle) * reach, burst.at.y + std::sin(angle) * reach};
        quads.push_back({view.toScreen(at), size, toSdl(burst.color, 1 - t)});
    }
    drawQuads(renderer_, texture, quads);
}

void WorldPainter::paint(const Engine& engine, int width, int height) {
    View view;
    view.width = width;
    view.height = height;
    Color clear{0, 0, 0, 1};
    float halfHeight = 5;
    if (const Camera* camera = engine.findComponent<Camera>()) {
        view.centre = camera->transform().position().xy();
        clear = camera->backgroundColor;
        if (camera->orthographicSize > 0)
            halfHeight = camera->orthographicSize;
    }
    // The camera's height fills the window; a window narrower than the phone's shape still
    // shows the phone's width, and gains height instead.
    const float referenceAspect = kReferenceResolution.x / kReferenceResolution.y;
    view.ppu = std::min(height / (2 * halfHeight), width / (2 * halfHeight * referenceAspect));
    paintBackground(view, clear, engine);

    // Lines lie under the planets; a trail lies just under its own racer.
    struct Item {
        float order;
        const Component* what;
    };
    std::vector<Item> items;
    for (const LineRenderer* line : engine.findComponents<LineRenderer>())
        if (line->enabled && line->positions.size() >= 2)
            items.push_back({-0.75f, line});
    for (const TrailRenderer* trail : engine.findComponents<TrailRenderer>()) {
        const auto* sprite = trail->getComponent<SpriteRenderer>();
        items.push_back({(sprite ? sprite->sortingOrder : 0) - 0.5f, trail});
    }
    for (const SpriteRenderer* sprite : engine.findComponents<SpriteRenderer>())
        if (sprite->visible && sprite->sprite)
            items.push_back({static_cast<float>(sprite->sortingOrder), sprite});
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.order < b.order; });

    for (const Item& item : items) {
        if (const auto* line = dynamic_cast<const LineRenderer*>(item.what)) {
            std::vector<SDL_FPoint> points;
            for (const Vec3& p : line->positions)
                points.push_back(view.toScreen(p.xy()));
            drawThickLine(triangles_, points, line->width * view.ppu, line->color);
        } else if (const auto* trail = dynamic_cast<const TrailRenderer*>(item.what)) {
            paintTrail(view, *trail);
        } else if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(item.what)) {
            const SpriteAsset& asset = *sprite->sprite.asset();
            const Vec3 scale = sprite->transform().lossyScale();
            const Vec2 size{asset.sizeInUnits().x * scale.x, asset.sizeInUnits().y * scale.y};
            const Vec2 at = sprite->transform().position().xy();
            if (!view.sees(at, std::max(std::abs(size.x), std::abs(size.y))))
                continue;
            const Vec2 pixels = size * view.ppu;
            if (SDL_Texture* texture = textures_.texture(asset, engine.log()))
                textures_.draw(texture, view.toScreen(at), pixels.x, pixels.y,
                               -sprite->transform().rotationZ(), sprite->color);
        }
    }

    const double now = engine.clock().scaledTime;
    for (const Burst& burst : bursts_)
        paintBurst(view, burst, now, engine);
}

}  // namespace platform::sdl
