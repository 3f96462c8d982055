/*
 * Turns strings into white textures and finds the size at which a string fits a box, keeping the
 * results of both between frames. A request is cut to the length allowed, opens the fonts if none
 * has tried yet, and is looked up; only a miss is split into lines, then into runs of one font
 * each, and measured or drawn. All measuring and drawing uses the one size last set on the shared
 * fonts, so setSize has to come first, and openFonts must have succeeded before that. endFrame
 * counts the frames by which unused results age and are dropped.
 */
#include "platform/sdl/text_textures.h"

#include <algorithm>
#include <filesystem>

#include "platform/dev_log.h"
#include "platform/outside_limits.h"
#include "platform/ui/line_breaks.h"

namespace platform::sdl {
namespace {

// Where Debian's font packages put the faces, in order of preference: the Latin, Cyrillic
// and Greek face first, then a face for Chinese, Japanese and Korean.
constexpr const char* kFontFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
    "/usr/share/fonts-droid-fallback/truetype/DroidSansFallback.ttf",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
};

// Pictures not drawn for this many frames are let go: a count-up makes a new text a frame.
constexpr std::uint64_t kKeepFrames = 120;

}  // namespace

TextTextures::TextTextures(SDL_Renderer* renderer) : renderer_(renderer) {}

// The renderer must still exist here, as SDL destroys a renderer's textures along with it. Fonts
// are closed before TTF_Quit, which takes down the library they belong to.
TextTextures::~TextTextures() {
    for (auto& [key, entry] : cache_)
        if (entry.picture.texture)
            SDL_DestroyTexture(entry.picture.texture);
    for (TTF_Font* font : fonts_)
        TTF_CloseFont(font);
    if (triedFonts_)
        TTF_Quit();
}

bool TextTextures::openFonts(DevLog& log) {
    if (triedFonts_)
        return !fonts_.empty();
    // Set before anything can fail, so that a failure is logged once and later calls just return
    // false.
    triedFonts_ = true;
    if (TTF_Init() != 0) {
        log.error(std::string("drawing: no text, the font library failed: ") + TTF_GetError());
        return false;
    }
    for (const char* file : kFontFiles) {
        if (!std::filesystem::exists(file))
            continue;
        // The size 32 is only provisional: pixelSize_ is still 0, so the first setSize with a
        // positive size changes every font.
        if (TTF_Font* font = TTF_OpenFont(file, 32))
            fonts_.push_back(font);
        else
            log.error(std::string("drawing: cannot open the font ") + file + ": " + TTF_GetError());
    }
    if (fonts_.empty())
        log.error(
            "drawing: no text, none of the fonts is installed (fonts-dejavu-core, "
            "fonts-droid-fallback)");
    return !fonts_.empty();
}

TTF_Font* TextTextures::fontFor(char32_t codepoint) const {
    for (TTF_Font* font : fonts_)
        if (TTF_GlyphIsProvided32(font, static_cast<Uint32>(codepoint)))
            return font;
    // No font has the character, so the first one draws its own sign for a missing glyph. This
    // needs fonts_ not to be empty.
    return fonts_.front();
}

// Neighbouring characters with the same font are joined into one run. With a Latin and a Chinese
// face open, "AB中C" gives three runs: "AB", "中" and "C". An empty text gives none.
std::vector<TextTextures::Run> TextTextures::runs(const std::string& text) const {
    std::vector<Run> out;
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Char d = decodeUtf8(text, at);
        TTF_Font* font = fontFor(d.codepoint);
        if (out.empty() || out.back().font != font)
            out.push_back({font, {}});
        out.back().text.append(text, at, d.length);
        at += d.length;
    }
    return out;
}

// Adds up the widths of the runs, as renderLine sets their surfaces side by side, at the size the
// fonts have now.
int TextTextures::measure(const std::string& text) const {
    int total = 0;
    for (const Run& run : runs(text)) {
        int w = 0;
        int h = 0;
        TTF_SizeUTF8(run.font, run.text.c_str(), &w, &h);
        total += w;
    }
    return total;
}

std::vector<std::string> TextTextures::wrap(const std::string& text, int wrapWidth) const {
    return wrapLines(text, wrapWidth, [this](const std::string& line) { return measure(line); });
}

// The caller owns the surface returned, which is null if it could not be made.
SDL_Surface* TextTextures::renderLine(const std::string& line) const {
    const std::vector<Run> parts = runs(line);
    // The deepest ascent sets the baseline for all runs. If the first font has ascent 30 and
    // height 38, and another run has ascent 35 and a surface 46 high, the baseline is 35, the
    // height max(35 - 30 + 38, 46) = 46, and runs of the first font start at y = 5.
    int baseline = TTF_FontAscent(fonts_.front());
    for (const Run& run : parts)
        baseline = std::max(baseline, TTF_FontAscent(run.font));
    std::vector<SDL_Surface*> surfaces;
    int width = 0;
    int height = baseline - TTF_FontAscent(fonts_.front()) + TTF_FontHeight(fonts_.front());
    const SDL_Color white{255, 255, 255, 255};
    for (const Run& run : parts) {
        SDL_Surface* surface = TTF_RenderUTF8_Blended(run.font, run.text.c_str(), white);
        // A null is kept too, so that surfaces[i] still belongs to parts[i] below.
        surfaces.push_back(surface);
        if (!surface)
            continue;
        width += surface->w;
        height = std::max(height, baseline - TTF_FontAscent(run.font) + surface->h);
    }
    SDL_Surface* out =
        SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (out) {
        SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, 255, 255, 255, 0));
        int x = 0;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            SDL_Surface* surface = surfaces[i];
            if (!surface)
                continue;
            // Runs sit side by side: copying them whole keeps their own coverage as alpha.
            SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
            SDL_Rect to{x, baseline - TTF_FontAscent(parts[i].font), surface->w, surface->h};
            SDL_BlitSurface(surface, nullptr, out, &to);
            x += surface->w;
        }
    }
    for (SDL_Surface* surface : surfaces)
        SDL_FreeSurface(surface);
    return out;
}

void TextTextures::setSize(int pixelSize) {
    // SDL_ttf drops its cached glyphs when a size changes, so an unchanged size is left alone.
    if (pixelSize == pixelSize_)
        return;
    for (TTF_Font* font : fonts_)
        TTF_SetFontSize(font, pixelSize);
    pixelSize_ = pixelSize;
}

// As renderLine makes it: the runs stand on one baseline.
int TextTextures::lineHeight(const std::string& line) const {
    TTF_Font* front = fonts_.front();
    // The same height that render gives an empty line, so that fit and picture agree.
    if (line.empty())
        return TTF_FontLineSkip(front);
    const std::vector<Run> parts = runs(line);
    int baseline = TTF_FontAscent(front);
    for (const Run& run : parts)
        baseline = std::max(baseline, TTF_FontAscent(run.font));
    int height = baseline - TTF_FontAscent(front) + TTF_FontHeight(front);
    for (const Run& run : parts)
        height = std::max(height, baseline - TTF_FontAscent(run.font) + TTF_FontHeight(run.font));
    return height;
}

TextTextures::Extent TextTextures::extent(const std::string& text, int pixelSize, int wrapWidth) {
    setSize(pixelSize);
    Extent out;
    for (const std::string& line : wrap(text, wrapWidth)) {
        out.width = std::max(out.width, measure(line));
        out.height += lineHeight(line);
    }
    return out;
}

// Tries the full size unwrapped, then the sizes down to the floor, and last wraps at the floor
// size. That last result is not checked against boxHeight, so its height may exceed the box.
TextFit TextTextures::fit(const std::string& given, int pixelSize, int floorSize, int boxWidth,
                          int boxHeight, DevLog& log) {
    std::string shortened;
    const std::string& text = laidOutText(given, shortened);
    if (text.empty() || pixelSize <= 0 || !openFonts(log))
        return {};
    // Done before the key is made, so that floors above pixelSize share one entry. The check above
    // ensures pixelSize is at least 1, as clamp needs.
    floorSize = std::clamp(floorSize, 1, pixelSize);
    auto key = std::make_tuple(text, pixelSize, floorSize, boxWidth, boxHeight);
    if (auto it = fits_.find(key); it != fits_.end()) {
        it->second.usedAt = frame_;
        return it->second.fit;
    }
    auto fitsAt = [&](int size, Extent& seen) {
        seen = extent(text, size, 0);
        return seen.width <= boxWidth && seen.height <= boxHeight;
    };
    TextFit found;
    Extent seen;
    if (fitsAt(pixelSize, seen)) {
        found = {pixelSize, 0, seen.width, seen.height};
    } else if (fitsAt(floorSize, seen)) {
        // The extent grows with the size: the largest size that fits lies between.
        int lo = floorSize;
        Extent atLo = seen;
        int hi = pixelSize;
        // lo always fits and hi never does. With floor 20, full size 40 and 27 the largest that
        // fits, mid goes 30, 25, 27, 28 and the search ends with lo = 27, whose extent is already
        // in atLo.
        while (hi - lo > 1) {
            const int mid = (lo + hi) / 2;
            Extent atMid;
            if (fitsAt(mid, atMid)) {
                lo = mid;
                atLo = atMid;
            } else {
                hi = mid;
            }
        }
        found = {lo, 0, atLo.width, atLo.height};
    } else {
        // At least 1, because a width of 0 would mean no wrapping at all.
        const int wrapWidth = std::max(1, boxWidth);
        seen = extent(text, floorSize, wrapWidth);
        found = {floorSize, wrapWidth, seen.width, seen.height};
    }
    fits_.emplace(std::move(key), FitEntry{found, frame_});
    return found;
}

// Draws each line by itself first, since the widest one decides the width of the whole picture,
// then stacks them centred.
TextPicture TextTextures::render(const std::string& text, int pixelSize, int wrapWidth) {
    setSize(pixelSize);
    std::vector<SDL_Surface*> lines;
    int width = 0;
    int height = 0;
    for (const std::string& line : wrap(text, wrapWidth)) {
        SDL_Surface* surface = line.empty() ? nullptr : renderLine(line);
        // A line that is empty or failed to draw has no surface but still takes up a line's
        // height; the copying loop below must step down by the same amount.
        const int lineHeight = surface ? surface->h : TTF_FontLineSkip(fonts_.front());
        lines.push_back(surface);
        if (surface)
            width = std::max(width, surface->w);
        height += lineHeight;
    }
    TextPicture picture;
    // If no line has a surface, the width stays 0 and the picture returned has no texture.
    SDL_Surface* whole =
        width > 0 ? SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)
                  : nullptr;
    if (whole) {
        SDL_FillRect(whole, nullptr, SDL_MapRGBA(whole->format, 255, 255, 255, 0));
        int y = 0;
        for (SDL_Surface* line : lines) {
            if (!line) {
                y += TTF_FontLineSkip(fonts_.front());
                continue;
            }
            // Copied rather than blended, so that the line's alpha arrives unchanged in the
            // transparent picture.
            SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_NONE);
            SDL_Rect to{(width - line->w) / 2, y, line->w, line->h};
            SDL_BlitSurface(line, nullptr, whole, &to);
            y += line->h;
        }
        picture.texture = SDL_CreateTextureFromSurface(renderer_, whole);
        if (picture.texture) {
            SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_BLEND);
            picture.width = width;
            picture.height = height;
        }
        SDL_FreeSurface(whole);
    }
    for (SDL_Surface* line : lines)
        if (line)
            SDL_FreeSurface(line);
    return picture;
}

// The reference points into cache_ and holds until endFrame drops the entry; adding other entries
// to the map does not move it. A picture without a texture is cached as well, so a failed drawing
// is not repeated at every call.
const TextPicture& TextTextures::picture(const std::string& given, int pixelSize, int wrapWidth,
                                         DevLog& log) {
    static const TextPicture none;
    std::string shortened;
    const std::string& text = laidOutText(given, shortened);
    if (text.empty() || pixelSize <= 0 || !openFonts(log))
        return none;
    auto key = std::make_tuple(text, pixelSize, wrapWidth);
    auto it = cache_.find(key);
    if (it == cache_.end())
        it = cache_.emplace(std::move(key), Entry{render(text, pixelSize, wrapWidth)}).first;
    // Needed for new entries too: they start with usedAt 0 and would otherwise look long unused.
    it->second.usedAt = frame_;
    return it->second.picture;
}

void TextTextures::endFrame() {
    // An entry last used in frame 10 is kept while frame_ is at most 130 and goes when it reaches
    // 131.
    ++frame_;
    std::erase_if(fits_,
                  [&](const auto& entry) { return frame_ - entry.second.usedAt > kKeepFrames; });
    // Unlike the fits, these entries own textures, which must be destroyed before the entry is
    // erased.
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (frame_ - it->second.usedAt > kKeepFrames) {
            if (it->second.picture.texture)
                SDL_DestroyTexture(it->second.picture.texture);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform::sdl
