#pragma once
// The small value types of the game world: vectors, colours, angles.

#include <algorithm>
#include <cmath>

namespace platform {

struct Vec2 {
    float x = 0;
    float y = 0;

    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2, Vec2) = default;
    float length() const { return std::sqrt(x * x + y * y); }
    Vec2 normalized() const;
};

struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;

    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend bool operator==(Vec3, Vec3) = default;
    float sqrLength() const { return x * x + y * y + z * z; }
    float length() const { return std::sqrt(sqrLength()); }
    Vec2 xy() const { return {x, y}; }
};

inline Vec2 Vec2::normalized() const {
    float len = length();
    // Below this length the direction is noise; a zero vector has none.
    if (len <= 1e-5f)
        return {};
    return {x / len, y / len};
}

inline float distance(Vec3 a, Vec3 b) {
    return (b - a).length();
}
inline float distance(Vec2 a, Vec2 b) {
    return (b - a).length();
}

// Clamps the length of v to maxLength, keeping its direction.
inline Vec3 clampLength(Vec3 v, float maxLength) {
    float sqr = v.sqrLength();
    if (sqr <= maxLength * maxLength)
        return v;
    float len = std::sqrt(sqr);
    return v * (maxLength / len);
}

// Moves current towards target by at most maxStep; lands exactly on target when it is closer.
inline Vec3 moveTowards(Vec3 current, Vec3 target, float maxStep) {
    Vec3 d = target - current;
    float sqr = d.sqrLength();
    if (sqr == 0 || (maxStep >= 0 && sqr <= maxStep * maxStep))
        return target;
    float len = std::sqrt(sqr);
    return current + d * (maxStep / len);
}

struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;
    friend bool operator==(Color, Color) = default;
};

constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.29578f;

}  // namespace platform
