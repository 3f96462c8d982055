#pragma once
// Random sources. The general source is a seedable generator with its own mapping to
// ranges, so that a seed gives the same numbers on every platform. The strong source
// gives bytes from the operating system.

#include <cstddef>
#include <cstdint>
#include <random>
#include <span>

namespace platform {

class Random {
public:
    Random();  // seeded from the operating system
    explicit Random(std::uint32_t seed);

    // A whole number from minInclusive up to but excluding maxExclusive; min when the
    // range is empty.
    int range(int minInclusive, int maxExclusive);
    // A float from min to max, both ends included.
    float range(float min, float max);

    // Where the source stands: its seed and how many numbers it has given since. A source
    // put back to the same place gives the same numbers from there on (a race code's
    // path is built so).
    std::uint32_t seed() const { return seed_; }
    std::uint64_t draws() const { return draws_; }
    void restore(std::uint32_t seed, std::uint64_t draws);

private:
    std::uint32_t next();

    std::uint32_t seed_;
    std::mt19937 engine_;
    std::uint64_t draws_ = 0;
};

class StrongRandom {
public:
    virtual ~StrongRandom() = default;
    virtual void fill(std::span<std::uint8_t> bytes) = 0;
    std::uint8_t byte();
};

// Reads the operating system's random bytes (getrandom).
class SystemStrongRandom final : public StrongRandom {
public:
    void fill(std::span<std::uint8_t> bytes) override;
};

}  // namespace platform
