#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace cardroom::server::rules {

// The 256 bits a deal is shuffled from. The generator's state is the seed's four 64-bit words, each read
// little-endian from 8 bytes in order (an all-zero seed, which xoshiro cannot run from, stands for the
// state splitmix64 makes from 0). A 64-bit number n stands for the seed whose words are the first four
// outputs of splitmix64 started at n (the tests' fixed seeds).
struct DealSeed {
    std::array<std::uint8_t, 32> bytes{};

    static DealSeed FromNumber(std::uint64_t number);
    // 64 hexadecimal digits (either case), or nullopt.
    static std::optional<DealSeed> FromHex(std::string_view hex);
    std::string Hex() const; // lower case

    friend bool operator==(const DealSeed&, const DealSeed&) = default;
};

// xoshiro256** seeded through splitmix64: a fully specified generator, so that a seed gives the same shuffle
// on every compiler and standard library (std::shuffle and the std distributions do not promise that).
class Random {
public:
    explicit Random(std::uint64_t seed);
    explicit Random(const DealSeed& seed);

    std::uint64_t Next();
    // Uniform in [0, bound) without modulo bias (Lemire's multiply-and-reject); bound must be > 0.
    std::uint64_t Below(std::uint64_t bound);
    // Uniform in [0, 1).
    double NextDouble();
    bool Chance(double probability) { return NextDouble() < probability; }

    // Fisher-Yates from the last element down, drawing Below(i + 1) for element i.
    template <typename T> void Shuffle(std::span<T> items) {
        for (std::size_t i = items.size(); i > 1; --i) {
            const auto j = static_cast<std::size_t>(Below(i));
            std::swap(items[i - 1], items[j]);
        }
    }

    // One step of splitmix64 (also used to derive independent seeds from one seed).
    static std::uint64_t SplitMix64(std::uint64_t& state);

private:
    std::uint64_t _s[4];
};

} // namespace cardroom::server::rules
