#include "server/rules/Random.h"

namespace cardroom::server::rules {

namespace {

// __extension__ keeps -Wpedantic quiet about the compiler's 128-bit integer.
__extension__ typedef unsigned __int128 UInt128;

constexpr std::uint64_t RotateLeft(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

} // namespace

std::uint64_t Random::SplitMix64(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

Random::Random(std::uint64_t seed) {
    for (std::uint64_t& word : _s) {
        word = SplitMix64(seed);
    }
}

std::uint64_t Random::Next() {
    const std::uint64_t result = RotateLeft(_s[1] * 5, 7) * 9;
    const std::uint64_t t = _s[1] << 17;
    _s[2] ^= _s[0];
    _s[3] ^= _s[1];
    _s[1] ^= _s[2];
    _s[0] ^= _s[3];
    _s[2] ^= t;
    _s[3] = RotateLeft(_s[3], 45);
    return result;
}

std::uint64_t Random::Below(std::uint64_t bound) {
    // 128-bit product: the high word is uniform in [0, bound) once the low word clears the rejection
    // threshold.
    UInt128 product = static_cast<UInt128>(Next()) * bound;
    auto low = static_cast<std::uint64_t>(product);
    if (low < bound) {
        const std::uint64_t threshold = (0 - bound) % bound;
        while (low < threshold) {
            product = static_cast<UInt128>(Next()) * bound;
            low = static_cast<std::uint64_t>(product);
        }
    }
    return static_cast<std::uint64_t>(product >> 64);
}

double Random::NextDouble() {
    return static_cast<double>(Next() >> 11) * 0x1.0p-53;
}

} // namespace cardroom::server::rules
