/*
 * Drives the limiter with a hand-moved time point, so the waits and the grace period, given as the
 * two constructor values (messages a second, grace), come out exact without sleeping.
 */
#include "server/net/RateLimiter.h"

#include <gtest/gtest.h>

namespace cardroom::server::net {
namespace {

using namespace std::chrono_literals;
using Verdict = RateLimiter::Verdict;

TEST(RateLimiter, ASecondsWorthPassesAtOnceThenAFloodIsSlowedAndAtLastClosed) {
    RateLimiter limiter({10, 2000ms});
    RateLimiter::Clock::time_point now{};
    EXPECT_EQ(limiter.Take(10, now).verdict, Verdict::Pass);

    auto slowed = limiter.Take(5, now);
    EXPECT_EQ(slowed.verdict, Verdict::Slow);
    EXPECT_TRUE(slowed.startedSlowing);
    EXPECT_EQ(slowed.wait, 500ms) << "five messages over at ten a second";

    // The peer waits as it is told and keeps sending more than it may: slowed until the grace has passed.
    Verdict verdict = Verdict::Slow;
    int reads = 0;
    // The bucket regains 5 messages in each 500ms while 10 are taken, so the peer stays over its
    // limit. The reads fall at 500, 1000, 1500 and 2000ms, and the fourth one meets the 2000ms
    // grace.
    for (; reads < 100 && verdict == Verdict::Slow; ++reads) {
        now += 500ms;
        const auto decision = limiter.Take(10, now);
        verdict = decision.verdict;
        EXPECT_FALSE(decision.startedSlowing);
    }
    EXPECT_EQ(verdict, Verdict::Close);
    EXPECT_EQ(reads, 4) << "closed two seconds after the slowing began";
}

TEST(RateLimiter, APeerBackWithinItsLimitStartsAFreshGraceAndNoLimitPassesEverything) {
    RateLimiter limiter({10, 1000ms});
    RateLimiter::Clock::time_point now{};
    EXPECT_EQ(limiter.Take(15, now).verdict, Verdict::Slow);
    now += 900ms;
    EXPECT_EQ(limiter.Take(1, now).verdict, Verdict::Pass) << "the bucket has refilled";
    now += 200ms;
    // This is 1100ms after the first slowing, past the 1000ms grace. It would be Close if the Pass
    // in between had not ended that slowing.
    const auto again = limiter.Take(30, now);
    EXPECT_EQ(again.verdict, Verdict::Slow);
    EXPECT_TRUE(again.startedSlowing);

    RateLimiter unlimited({0, 1000ms});
    for (int i = 0; i < 1000; ++i) {
        EXPECT_EQ(unlimited.Take(1000, now).verdict, Verdict::Pass);
    }
}

} // namespace
} // namespace cardroom::server::net
