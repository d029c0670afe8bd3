/*
 * Add raises one bin for each sample, and Percentile walks the bins from the shortest until enough
 * samples are counted.
 */
#include "autoplay/MillisecondHistogram.h"

#include <algorithm>
#include <cmath>

namespace cardroom::autoplay {

void MillisecondHistogram::Add(double milliseconds) {
    milliseconds = std::max(0.0, milliseconds);
    const auto bin = static_cast<std::size_t>(milliseconds / BIN_MILLISECONDS);
    ++_bins[std::min(bin, BINS - 1)];
    ++_count;
    _max = std::max(_max, milliseconds);
}

double MillisecondHistogram::Percentile(double fraction) const {
    if (_count == 0) {
        return 0;
    }
    // Of 5 samples, a fraction of 0.5 gives ceil(2.5) = 3, the third shortest; the minimum of 1
    // keeps a fraction of 0 from matching an empty first bin.
    const auto rank = std::max<std::uint64_t>(
        1, static_cast<std::uint64_t>(std::ceil(fraction * static_cast<double>(_count))));
    std::uint64_t seen = 0;
    for (std::size_t bin = 0; bin < BINS; ++bin) {
        seen += _bins[bin];
        if (seen >= rank) {
            return bin + 1 == BINS ? _max : std::min(_max, static_cast<double>(bin + 1) * BIN_MILLISECONDS);
        }
    }
    return _max;
}

} // namespace cardroom::autoplay
