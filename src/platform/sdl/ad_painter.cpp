/*
 * Draws the test ads from the ad network's current state, keeping no ad state of its own between
 * frames. The banner and the card each take a layout for the screen's size and a factor d, pixels
 * per density-independent pixel, by which the sizes below are multiplied. Texts come as pictures
 * from the shared TextTextures, and their measured size sets the plates behind them. What is
 * painted later covers what came before, so each background precedes its text, and the close
 * button follows the card.
 */
#include "platform/sdl/ad_painter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/ads/ad_network.h"
#include "platform/engine.h"
#include "platform/sdl/sdl_draw.h"
#include "platform/ui/ad_banner.h"

namespace platform::sdl {
namespace {

// The look of a test ad: a pale card, dark ink, the amber mark of a test and a blue plate
// where an advertiser's picture would be. Sizes are density-independent pixels.
constexpr Color kCard{0.95f, 0.95f, 0.96f, 1};
constexpr Color kInk{0.13f, 0.13f, 0.16f, 1};
constexpr Color kFaintInk{0.13f, 0.13f, 0.16f, 0.35f};
constexpr Color kTestMark{0.98f, 0.74f, 0.16f, 1};
constexpr Color kCreative{0.16f, 0.42f, 0.86f, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kCloseDisc{0, 0, 0, 0.6f};
constexpr Color kCountdownPill{0, 0, 0, 0.7f};

constexpr float kMargin = 12;
constexpr float kMarkText = 14;
constexpr float kMarkPadding = 6;
// Upper limits: paintCard makes the plate smaller where the card has less room.
constexpr float kCreativeWidth = 320;
constexpr float kCreativeHeight = 420;
constexpr float kTitleText = 34;
constexpr float kKindText = 22;
constexpr float kServiceText = 16;
constexpr float kCloseRadius = 16;
constexpr float kCloseArm = 6;  // from the middle of the X to the end of a stroke
constexpr float kCloseStroke = 2.5f;
constexpr float kBannerText = 12;
constexpr float kBannerMarkText = 10;

// A source other than Ads reads as the reserve service, so a new one would need its own branch
// here.
std::string serviceName(AdSource source) {
    return source == AdSource::Ads ? "Advertising service" : "Reserve advertising service";
}

std::string kindName(AdKind kind) {
    return kind == AdKind::Rewarded ? "Rewarded video" : "Interstitial";
}

// A countdown shows the seconds it has begun: 3 until 2 are left, and never 0.
int secondsShown(double seconds) {
    // Rounding up makes 2.4 read as 3. The tolerance comes off first, so that a remainder a hair
    // above 2 still reads as 2, and the lower limit lifts a last sliver from 0 to 1.
    return std::max(1, static_cast<int>(std::ceil(seconds - kClockTolerance)));
}

int wholePixels(float size) {
    // Text is asked for in whole pixels: 13.5 becomes 14, and a size that would round to 0 becomes
    // 1.
    return std::max(1, static_cast<int>(std::lround(size)));
}

SDL_FRect toSdl(const PixelRect& r) {
    return {r.x, r.y, r.w, r.h};
}

}  // namespace

void AdPainter::paintLine(const Engine& engine, const std::string& text, float pixelSize,
                          SDL_FPoint centre, Color color, int wrapWidth) {
    // The picture is drawn at its own measured size, so the text isn't stretched; without a
    // texture nothing is drawn.
    const TextPicture& picture =
        texts_.picture(text, wholePixels(pixelSize), wrapWidth, engine.log());
    if (picture.texture)
        drawPicture(renderer_, picture.texture, centre, static_cast<float>(picture.width),
                    static_cast<float>(picture.height), 0, color);
}

SDL_FRect AdPainter::paintTestMark(const Engine& engine, SDL_FPoint topLeft, float pixelSize,
                                   float pixelsPerDp) {
    const TextPicture& mark = texts_.picture("Test ad", wholePixels(pixelSize), 0, engine.log());
    // The padding counts twice across but once down, half above and half below the text: at 2
    // pixels per unit, a text of 80 by 30 gets a plate of 104 by 42.
    const float pad = kMarkPadding * pixelsPerDp;
    const SDL_FRect plate{topLeft.x, topLeft.y, static_cast<float>(mark.width) + 2 * pad,
                          static_cast<float>(mark.height) + pad};
    fillRect(renderer_, plate, kTestMark);
    if (mark.texture)
        drawPicture(renderer_, mark.texture, {plate.x + plate.w / 2, plate.y + plate.h / 2},
                    static_cast<float>(mark.width), static_cast<float>(mark.height), 0, kInk);
    // Callers place their own content by this rectangle: the banner's text starts after its right
    // edge, and the countdown takes its vertical middle.
    return plate;
}

void AdPainter::paintBanners(const Engine& engine, int width, int height) {
    AdNetwork* network = engine.ads();
    if (!network)
        return;
    for (const auto& banner : network->advertising().banners()) {
        if (!banner->onScreen())
            continue;
        const BannerLayout layout = layoutBanner(width, height, banner->position());
        const float d = referenceScale(width, height) * kReferenceUnitsPerDp;
        const PixelRect& r = layout.banner;
        // The white fill stands in by d on every side, so this one remains visible as a border one
        // unit wide.
        fillRect(renderer_, toSdl(r), kFaintInk);
        fillRect(renderer_, {r.x + d, r.y + d, r.w - 2 * d, r.h - 2 * d}, kWhite);
        const SDL_FRect plate =
            paintTestMark(engine, {r.x + 2 * d, r.y + 2 * d}, kBannerMarkText * d, d);
        // The label is centred in what the mark leaves free, from the plate's right edge to the
        // banner's, not in the whole banner.
        const float textLeft = plate.x + plate.w;
        paintLine(engine, "Test banner · " + serviceName(AdSource::Ads), kBannerText * d,
                  {(textLeft + r.x + r.w) / 2, r.y + r.h / 2}, kInk);
    }
}

void AdPainter::paintCard(const Engine& engine, int width, int height) {
    AdNetwork* network = engine.ads();
    // The network must be tested first, as a run may have none; the shown ad is dereferenced just
    // below.
    if (!network || !network->shownAd() || width <= 0 || height <= 0)
        return;
    const ShownAd& shown = *network->shownAd();
    const AdCardLayout layout = layoutAdCard(width, height);
    const float d = layout.pixelsPerDp;
    const PixelRect& card = layout.card;
    fillRect(renderer_, toSdl(card), kCard);

    // The mark of a test ad, in the top-left corner.
    const SDL_FRect plate =
        paintTestMark(engine, {card.x + kMargin * d, card.y + kMargin * d}, kMarkText * d, d);

    // Where an advertiser's picture would be: what this ad is, from whom.
    const float creativeWidth = std::min(card.w - 2 * kMargin * d, kCreativeWidth * d);
    // It leaves the rows of the mark and the close button free above and below it.
    const float creativeHeight =
        std::min(card.h - 2 * (layout.closeButton.h + kMargin * d), kCreativeHeight * d);
    const SDL_FRect creative{card.x + (card.w - creativeWidth) / 2,
                             card.y + (card.h - creativeHeight) / 2, creativeWidth, creativeHeight};
    fillRect(renderer_, creative, kCreative);
    const float middle = creative.x + creative.w / 2;
    // The three lines wrap a margin short of the plate's edge on both sides.
    const int wrap = static_cast<int>(creative.w - 2 * kMargin * d);
    const float centreY = creative.y + creative.h / 2;
    // The lines stand at fixed distances from the plate's middle, so they keep their spacing when
    // the plate shrinks.
    paintLine(engine, "Test ad", kTitleText * d, {middle, centreY - 40 * d}, kWhite, wrap);
    paintLine(engine, kindName(shown.kind), kKindText * d, {middle, centreY + 8 * d}, kWhite, wrap);
    paintLine(engine, serviceName(shown.source), kServiceText * d, {middle, centreY + 40 * d},
              kWhite, wrap);

    // A video tells how long until its reward, at the top in the middle.
    if (const std::optional<double> left = shown.secondsLeft(engine.clock())) {
        const std::string text = "Reward in " + std::to_string(secondsShown(*left)) + " s";
        // Measured before anything is painted, because the pill beneath takes its size from the
        // text: at d = 2 it is 12 pixels taller and 48 wider.
        const TextPicture& picture =
            texts_.picture(text, wholePixels(kMarkText * d), 0, engine.log());
        const float pillHeight = static_cast<float>(picture.height) + kMarkPadding * d;
        const float pillWidth = static_cast<float>(picture.width) + 4 * kMarkPadding * d;
        // Sharing the mark's vertical middle puts both in one row.
        const SDL_FPoint centre{card.x + card.w / 2, plate.y + plate.h / 2};
        fillRect(renderer_,
                 {centre.x - pillWidth / 2, centre.y - pillHeight / 2, pillWidth, pillHeight},
                 kCountdownPill);
        if (picture.texture)
            drawPicture(renderer_, picture.texture, centre, static_cast<float>(picture.width),
                        static_cast<float>(picture.height), 0, kWhite);
    }
    // Painted last, since the card's fill would cover it.
    paintCloseButton(engine, shown, layout);
}

void AdPainter::paintCloseButton(const Engine& engine, const ShownAd& shown,
                                 const AdCardLayout& layout) {
    const float d = layout.pixelsPerDp;
    const PixelRect& button = layout.closeButton;
    const SDL_FPoint centre{button.x + button.w / 2, button.y + button.h / 2};
    // The disc's size comes from its own constant, not from the button's rectangle, which only
    // gives the centre.
    fillCircle(triangles_, centre, kCloseRadius * d, kCloseDisc);
    const double wait = shown.secondsUntilClosable(engine.clock());
    // Until the ad can be closed the number takes the place of the X, so the two never overlap.
    if (wait > 0) {
        paintLine(engine, std::to_string(secondsShown(wait)), kServiceText * d, centre, kWhite);
        return;
    }
    // A closing ad keeps its X, faded, for the frame it has left.
    const Color ink{1, 1, 1, shown.closing ? 0.5f : 1.0f};
    // The arm is measured across and down alike, so a stroke ends about 8.5 units from the middle,
    // well inside the disc's 16.
    const float arm = kCloseArm * d;
    // With y growing downwards, this stroke runs from top left to bottom right, and the next from
    // bottom left to top right.
    const SDL_FPoint down[2] = {{centre.x - arm, centre.y - arm}, {centre.x + arm, centre.y + arm}};
    const SDL_FPoint up[2] = {{centre.x - arm, centre.y + arm}, {centre.x + arm, centre.y - arm}};
    drawThickLine(triangles_, down, kCloseStroke * d, ink);
    drawThickLine(triangles_, up, kCloseStroke * d, ink);
}

}  // namespace platform::sdl
