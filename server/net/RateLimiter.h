#pragma once

#include <chrono>
#include <cstddef>

namespace cardroom::server::net {

// How much one peer may send: `perSecond` messages (or requests) a second, a second's worth at once. A peer
// above it is slowed (its next read waits until it is back within the limit); one that is still above it
// after `closeAfter` of being slowed without a break is closed. `perSecond` 0: no limit.
struct RateLimit {
    double perSecond = 0;
    std::chrono::milliseconds closeAfter{5000};
};

// A token bucket of one second's worth with the slowing and closing above. One per socket or connection;
// not thread-safe (the session's strand owns it).
class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;
    enum class Verdict {
        Pass,  // within the limit
        Slow,  // above it: the next read waits for `wait`
        Close, // slowed for `closeAfter` without a break
    };
    struct Decision {
        Verdict verdict = Verdict::Pass;
        Clock::duration wait{0};
        bool startedSlowing = false; // the first Slow of a run of them (a log line's moment)
    };

    explicit RateLimiter(RateLimit limit);

    // `count` messages arrived at `now`.
    Decision Take(std::size_t count, Clock::time_point now);
    double PerSecond() const { return _limit.perSecond; }

private:
    RateLimit _limit;
    double _tokens;
    Clock::time_point _last{};
    bool _started = false;
    bool _slowed = false;
    Clock::time_point _slowedSince{};
};

} // namespace cardroom::server::net
