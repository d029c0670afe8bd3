#pragma once

#include <cstdint>
#include <vector>

namespace cardroom::autoplay {

// Durations counted into 10-microsecond bins up to 500 ms (longer ones in the last bin, the maximum kept
// exactly): percentiles of millions of frames in a fixed 200 KB, so a long run's memory stays flat.
class MillisecondHistogram {
public:
    static constexpr double BIN_MILLISECONDS = 0.01;
    static constexpr std::size_t BINS = 50000;

    MillisecondHistogram() : _bins(BINS, 0) {}

    void Add(double milliseconds);
    std::uint64_t Count() const { return _count; }
    double Max() const { return _max; }
    // The smallest duration that at least `fraction` of the samples do not exceed (the upper edge of its
    // bin, the maximum for the last one); 0 without samples.
    double Percentile(double fraction) const;

private:
    std::vector<std::uint32_t> _bins;
    std::uint64_t _count = 0;
    double _max = 0;
};

} // namespace cardroom::autoplay
