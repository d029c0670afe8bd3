/*
 * Spends tokens that refill with time and lets the balance go negative, so the debt itself tells
 * how long the peer must wait.
 */
#include "server/net/RateLimiter.h"

#include <algorithm>

namespace cardroom::server::net {

RateLimiter::RateLimiter(RateLimit limit) : _limit(limit), _tokens(limit.perSecond) {
}

RateLimiter::Decision RateLimiter::Take(std::size_t count, Clock::time_point now) {
    if (_limit.perSecond <= 0) {
        return {};
    }
    if (_started) {
        const double elapsed = std::chrono::duration<double>(now - _last).count();
        _tokens = std::min(_limit.perSecond, _tokens + std::max(0.0, elapsed) * _limit.perSecond);
    }
    _started = true;
    _last = now;
    _tokens -= static_cast<double>(count);
    if (_tokens >= 0) {
        _slowed = false;
        return {};
    }
    Decision decision;
    decision.verdict = Verdict::Slow;
    // At 20 a second, 21 at once leave -1 token, and the wait is 1/20 s, or 50 ms.
    decision.wait = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(-_tokens / _limit.perSecond));
    if (!_slowed) {
        _slowed = true;
        // Set once per run of slowing; a Take that ends at zero or above ends the run.
        _slowedSince = now;
        decision.startedSlowing = true;
    } else if (now - _slowedSince >= _limit.closeAfter) {
        decision.verdict = Verdict::Close;
    }
    return decision;
}

} // namespace cardroom::server::net
