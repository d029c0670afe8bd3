#pragma once

#include <chrono>
#include <random>

namespace cardroom::net::socketcluster {

// Exponential back-off with jitter: attempt n waits about initialDelay * 2^n, at most maxDelay, each wait
// drawn from [(1 - jitter) * d, d] so that many clients dropped together do not return together. The attempt
// count starts again only once a connection has stayed open for stableAfter: a server that accepts and then
// closes at once keeps the waits growing instead of being called every half second forever.
struct ReconnectPolicy {
    std::chrono::milliseconds initialDelay{500};
    std::chrono::milliseconds maxDelay{10'000};
    double jitter = 0.25;
    std::chrono::milliseconds stableAfter{10'000};

    template <class Random> std::chrono::milliseconds DelayFor(int attempt, Random& random) const {
        double delay = static_cast<double>(initialDelay.count());
        for (int i = 0; i < attempt && delay < static_cast<double>(maxDelay.count()); ++i) {
            delay *= 2.0;
        }
        if (delay > static_cast<double>(maxDelay.count())) {
            delay = static_cast<double>(maxDelay.count());
        }
        std::uniform_real_distribution<double> spread(1.0 - jitter, 1.0);
        return std::chrono::milliseconds(static_cast<long long>(delay * spread(random)));
    }
};

} // namespace cardroom::net::socketcluster
