/*
 * Maps the draws of a seeded Mersenne Twister to whole numbers and floats, counting each draw so
 * that seed and count together can rebuild its state, and fills buffers with bytes from getrandom.
 */
#include "platform/random.h"

#include <sys/random.h>

#include <cerrno>
#include <stdexcept>

namespace platform {

Random::Random() : Random(std::random_device{}()) {}
Random::Random(std::uint32_t seed) : seed_(seed), engine_(seed) {}

void Random::restore(std::uint32_t seed, std::uint64_t draws) {
    seed_ = seed;
    engine_.seed(seed);
    // Steps past the numbers already given, so the cost grows with draws.
    engine_.discard(draws);
    draws_ = draws;
}

std::uint32_t Random::next() {
    ++draws_;
    return static_cast<std::uint32_t>(engine_());
}

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive)
        return minInclusive;
    // Widened to 64 bits because a span can reach 2^32 - 1. For a span of 6 the limit is
    // 4294967292, and the four draws from there up are thrown away.
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::uint64_t draw;
    do {
        draw = next();
    } while (draw >= limit);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(draw % span));
}

float Random::range(float min, float max) {
    // 2^24 + 1 equally spaced values, so both ends can come up.
    constexpr std::uint32_t steps = 1u << 24;
    std::uint32_t draw;
    do {
        // The 25 bits reach 2^25 - 1, so nearly half the draws are refused; those count in draws_
        // too.
        draw = next() >> 7;  // 25 bits
    } while (draw > steps);
    return min + (max - min) * (static_cast<float>(draw) / static_cast<float>(steps));
}

std::uint8_t StrongRandom::byte() {
    std::uint8_t b = 0;
    fill(std::span(&b, 1));
    return b;
}

void SystemStrongRandom::fill(std::span<std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // getrandom may give fewer bytes than asked, so the loop continues from done.
        ssize_t got = getrandom(bytes.data() + done, bytes.size() - done, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw std::runtime_error("the operating system gave no random bytes");
        }
        done += static_cast<std::size_t>(got);
    }
}

}  // namespace platform
