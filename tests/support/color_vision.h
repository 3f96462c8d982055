/*
 * Turns packed pixels into numbers that say how far apart two colours are. linearOf undoes the
 * sRGB encoding, simulate changes the linear colour into what a given vision sees, and labOf
 * followed by deltaE2000 measures the distance; contrastRatio branches off at the linear colour
 * and needs no Lab. The order matters, because the matrices and the luminance sums hold for linear
 * light and not for encoded channels.
 */
#pragma once
// Colour as people see it, for the tests of colour-blind assistance: sRGB pixels in linear
// light, the simulations of the three dichromacies (Machado, Oliveira and Fernandes 2009, at
// severity 1), CIELAB under D65, the CIEDE2000 colour difference, and WCAG's relative
// luminance and contrast ratio.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace color_vision {

struct Linear {
    double r = 0;
    double g = 0;
    double b = 0;
};

struct Lab {
    double L = 0;
    double a = 0;
    double b = 0;
};

enum class Vision { Normal, Protanopia, Deuteranopia, Tritanopia };

inline constexpr std::array<Vision, 4> kVisions{Vision::Normal, Vision::Protanopia,
                                                Vision::Deuteranopia, Vision::Tritanopia};

inline const char* nameOf(Vision vision) {
    switch (vision) {
        case Vision::Normal:
            return "normal vision";
        case Vision::Protanopia:
            return "protanopia";
        case Vision::Deuteranopia:
            return "deuteranopia";
        case Vision::Tritanopia:
            return "tritanopia";
    }
    return "";
}

inline double toLinear(double channel) {
    // The straight part near black meets the power curve at 0.04045. Channel 128 is 0.502 and
    // becomes about 0.216.
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// A pixel as the pictures hold it: 0xRRGGBBAA.
inline Linear linearOf(std::uint32_t pixel) {
    // The lowest byte, alpha, is dropped: 0xFF8000FF gives 1, about 0.216 and 0.
    return {toLinear(((pixel >> 24) & 0xFF) / 255.0), toLinear(((pixel >> 16) & 0xFF) / 255.0),
            toLinear(((pixel >> 8) & 0xFF) / 255.0)};
}

inline Linear clamped(Linear c) {
    auto unit = [](double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); };
    return {unit(c.r), unit(c.g), unit(c.b)};
}

// The colour that a dichromat sees, in linear RGB.
inline Linear simulate(Vision vision, Linear c) {
    using Matrix = std::array<std::array<double, 3>, 3>;
    // The rows give the new red, green and blue. Each row, here and in the two matrices below,
    // adds up to 1 within rounding, so greys and white stay as they are.
    static constexpr Matrix protanopia{{{0.152286, 1.052583, -0.204868},
                                        {0.114503, 0.786281, 0.099216},
                                        {-0.003882, -0.048116, 1.051998}}};
    static constexpr Matrix deuteranopia{{{0.367322, 0.860646, -0.227968},
                                          {0.280085, 0.672501, 0.047413},
                                          {-0.011820, 0.042940, 0.968881}}};
    static constexpr Matrix tritanopia{{{1.255528, -0.076749, -0.178779},
                                        {-0.078411, 0.930809, 0.147602},
                                        {0.004733, 0.691367, 0.303900}}};
    const Matrix* m = nullptr;
    switch (vision) {
        case Vision::Normal:
            return c;
        case Vision::Protanopia:
            m = &protanopia;
            break;
        case Vision::Deuteranopia:
            m = &deuteranopia;
            break;
        case Vision::Tritanopia:
            m = &tritanopia;
            break;
    }
    const Matrix& k = *m;
    // Saturated colours can leave the range: pure green under protanopia gives 1.053, 0.786 and
    // -0.048, which become 1, 0.786 and 0.
    return clamped({k[0][0] * c.r + k[0][1] * c.g + k[0][2] * c.b,
                    k[1][0] * c.r + k[1][1] * c.g + k[1][2] * c.b,
                    k[2][0] * c.r + k[2][1] * c.g + k[2][2] * c.b});
}

inline Lab labOf(Linear c) {
    // sRGB's primaries to XYZ, relative to the D65 white.
    const double x = (0.4124564 * c.r + 0.3575761 * c.g + 0.1804375 * c.b) / 0.95047;
    const double y = 0.2126729 * c.r + 0.7151522 * c.g + 0.0721750 * c.b;
    const double z = (0.0193339 * c.r + 0.1191920 * c.g + 0.9503041 * c.b) / 1.08883;
    auto f = [](double t) {
        // Up to e a straight line replaces the cube root; both give 6/29 at e, so there is no
        // jump. Black gives 16/116 and so L = 0, white gives 1 and so L = 100.
        constexpr double e = 216.0 / 24389.0;
        constexpr double k = 24389.0 / 27.0;
        return t > e ? std::cbrt(t) : (k * t + 16) / 116;
    };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// CIEDE2000 (Sharma, Wu and Dalal 2005), with kL = kC = kH = 1.
inline double deltaE2000(Lab p, Lab q) {
    constexpr double pi = 3.14159265358979323846;
    auto rad = [](double deg) { return deg * pi / 180; };
    auto deg = [](double r) { return r * 180 / pi; };
    const double c1 = std::hypot(p.a, p.b);
    const double c2 = std::hypot(q.a, q.b);
    const double cMean = (c1 + c2) / 2;
    const double c7 = std::pow(cMean, 7);
    // Stretches the a axis for weak colours: g approaches 0.5 near grey and 0 at strong chroma.
    const double g = 0.5 * (1 - std::sqrt(c7 / (c7 + std::pow(25.0, 7))));
    const double a1 = (1 + g) * p.a;
    const double a2 = (1 + g) * q.a;
    const double cp1 = std::hypot(a1, p.b);
    const double cp2 = std::hypot(a2, q.b);
    auto hue = [&](double b, double a) {
        if (a == 0 && b == 0)
            return 0.0;
        const double h = deg(std::atan2(b, a));
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hue(p.b, a1);
    const double h2 = hue(q.b, a2);

    const double dL = q.L - p.L;
    const double dC = cp2 - cp1;
    double dh = 0;
    // A grey has no hue, so the difference stays 0 when either chroma is 0. Otherwise it takes the
    // short way round: from 350 to 10 degrees, -340 becomes 20.
    if (cp1 * cp2 != 0) {
        dh = h2 - h1;
        if (dh > 180)
            dh -= 360;
        else if (dh < -180)
            dh += 360;
    }
    const double dH = 2 * std::sqrt(cp1 * cp2) * std::sin(rad(dh / 2));

    const double lMean = (p.L + q.L) / 2;
    const double cpMean = (cp1 + cp2) / 2;
    // With a grey in the pair, whose hue counts as 0, the sum is simply the other colour's hue.
    // Hues more than 180 degrees apart are averaged across 0: 300 and 40 give (340 + 360) / 2 =
    // 350, not 170.
    double hMean = h1 + h2;
    if (cp1 * cp2 != 0) {
        if (std::abs(h1 - h2) <= 180)
            hMean = (h1 + h2) / 2;
        else
            hMean = h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
    }
    const double t = 1 - 0.17 * std::cos(rad(hMean - 30)) + 0.24 * std::cos(rad(2 * hMean)) +
                     0.32 * std::cos(rad(3 * hMean + 6)) - 0.20 * std::cos(rad(4 * hMean - 63));
    const double dTheta = 30 * std::exp(-std::pow((hMean - 275) / 25, 2));
    const double cp7 = std::pow(cpMean, 7);
    const double rc = 2 * std::sqrt(cp7 / (cp7 + std::pow(25.0, 7)));
    const double l50 = (lMean - 50) * (lMean - 50);
    const double sl = 1 + 0.015 * l50 / std::sqrt(20 + l50);
    const double sc = 1 + 0.045 * cpMean;
    const double sh = 1 + 0.015 * cpMean * t;
    // Zero or negative; it couples the chroma and hue differences, most strongly near hue 275,
    // where dTheta peaks at 30.
    const double rt = -std::sin(rad(2 * dTheta)) * rc;
    return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2) +
                     rt * (dC / sc) * (dH / sh));
}

inline double relativeLuminance(Linear c) {
    return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b;
}

// WCAG 2's contrast ratio, from 1 (the same) to 21 (black on white).
inline double contrastRatio(Linear p, Linear q) {
    // Putting the larger luminance on top makes the order of the arguments irrelevant; white and
    // black give 1.05 / 0.05 = 21 either way.
    const double lp = relativeLuminance(p);
    const double lq = relativeLuminance(q);
    return (std::max(lp, lq) + 0.05) / (std::min(lp, lq) + 0.05);
}

}  // namespace color_vision
