/*
 * Produces the repeatable random numbers behind a shuffle and converts seeds between numbers,
 * bytes and hex text. A seed fills the four state words, Next steps them, and Below and NextDouble
 * shape its output into a range. Equal seeds give equal results only if the calls also come in the
 * same order, since each draw advances the shared state.
 */
#include "server/rules/Random.h"

namespace cardroom::server::rules {

namespace {

// __extension__ keeps -Wpedantic quiet about the compiler's 128-bit integer.
__extension__ typedef unsigned __int128 UInt128;

// k must lie in 1 to 63: with 0 the right shift would be by 64, which is undefined.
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
        // SplitMix64 advances the local copy of seed, so each word gets a different output.
        word = SplitMix64(seed);
    }
}

Random::Random(const DealSeed& seed) {
    bool zero = true;
    for (int word = 0; word < 4; ++word) {
        std::uint64_t value = 0;
        // Going from byte 7 down leaves byte 0 lowest: bytes 01 02 followed by zeros give 0x0201.
        for (int byte = 7; byte >= 0; --byte) {
            value = (value << 8) | seed.bytes[static_cast<std::size_t>(word * 8 + byte)];
        }
        _s[word] = value;
        zero = zero && value == 0;
    }
    // Next only xors, shifts, rotates and multiplies, so a zero state would yield zeros for ever.
    if (zero) {
        *this = Random(std::uint64_t{0});
    }
}

DealSeed DealSeed::FromNumber(std::uint64_t number) {
    DealSeed seed;
    for (int word = 0; word < 4; ++word) {
        std::uint64_t value = Random::SplitMix64(number);
        // Writes the low byte first, the order the DealSeed constructor reads, so
        // Random(FromNumber(n)) starts in the same state as Random(n).
        for (int byte = 0; byte < 8; ++byte, value >>= 8) {
            seed.bytes[static_cast<std::size_t>(word * 8 + byte)] = static_cast<std::uint8_t>(value & 0xff);
        }
    }
    return seed;
}

std::optional<DealSeed> DealSeed::FromHex(std::string_view hex) {
    if (hex.size() != 64) {
        return std::nullopt;
    }
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') {
            return c - '0';
        }
        if (c >= 'a' && c <= 'f') {
            return c - 'a' + 10;
        }
        if (c >= 'A' && c <= 'F') {
            return c - 'A' + 10;
        }
        return -1;
    };
    DealSeed seed;
    for (std::size_t i = 0; i < 32; ++i) {
        const int high = digit(hex[2 * i]);
        const int low = digit(hex[2 * i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        // "a7" becomes 10 * 16 + 7 = 167.
        seed.bytes[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return seed;
}

std::string DealSeed::Hex() const {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(64);
    for (const std::uint8_t byte : bytes) {
        text.push_back(kHex[byte >> 4]);
        text.push_back(kHex[byte & 0xf]);
    }
    return text;
}

std::uint64_t Random::Next() {
    const std::uint64_t result = RotateLeft(_s[1] * 5, 7) * 9;
    // Taken before _s[1] changes below; the updates depend on each other, so their order is part
    // of the generator.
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
        // This is 2^64 mod bound, 4 for a bound of 6, so low words 0 to 3 are redrawn. It is
        // always less than bound, which lets the outer test skip the division in most draws when
        // bound is small.
        const std::uint64_t threshold = (0 - bound) % bound;
        while (low < threshold) {
            product = static_cast<UInt128>(Next()) * bound;
            low = static_cast<std::uint64_t>(product);
        }
    }
    return static_cast<std::uint64_t>(product >> 64);
}

double Random::NextDouble() {
    // Keeps the top 53 bits, as many as a double holds exactly. The largest result is 1 - 2^-53,
    // so Chance(1.0) always succeeds.
    return static_cast<double>(Next() >> 11) * 0x1.0p-53;
}

} // namespace cardroom::server::rules
