/*
 * These tests check when the connection checker reports a lost connection. Socket events enter
 * through the network service and wait in the dispatcher; RunFor then moves a virtual clock,
 * draining that queue and updating the timers in each frame. An event on the room's channel
 * restarts a countdown of twenty seconds, and its end shows up as one error line in the log
 * capture. No real time has to pass.
 */
#include "match/ConnectionChecker.h"
#include "engine/log/Log.h"
#include "engine/runtime/TimerScheduler.h"
#include "unit/match/RealtimeServerFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace cardroom::match {
namespace {

constexpr const char* RoomClient = "room_r-7_client";
constexpr const char* UserClient = "user_u-1001_client";

// The main loop's order on a virtual clock: the dispatcher's queue, then the due timers, every 0.25 s.
class ConnectionCheckerTest : public tests::RealtimeServerFixture {
protected:
    engine::TimerScheduler timers;
    ConnectionChecker checker{network, timers, dispatcher};
    engine::LogCapture log;
    double now = 0;
    std::uint64_t frame = 0;

    void SetUp() override { checker.Initialize(); }

    void RunFor(double seconds) {
        // Each pass is one frame, so RunFor(10) makes 40. The small tolerance keeps a rounding
        // error in the sum from adding a frame.
        for (double end = now + seconds; now < end - 1e-9;) {
            now += 0.25;
            dispatcher.Drain();
            timers.Update(engine::Seconds(now), ++frame);
        }
    }

    // As the socket delivers it, on the transport's side.
    void EventOn(const std::string& channel) { network.OnWebsocketEvent(31, channel, R"({"event":31})"); }

    long LostConnectionLines() const {
        auto lines = log.Lines();
        return std::count_if(lines.begin(), lines.end(), [](const engine::LogCapture::Line& line) {
            return line.level == engine::LogLevel::Error && line.text == "Lost Connection";
        });
    }
};

TEST_F(ConnectionCheckerTest, RoomEventsTenSecondsApartNeverReportALostConnection) {
    for (int i = 0; i < 10; ++i) {
        // Ten seconds is half the allowed silence, so each event has to restart the countdown.
        // Over 100 seconds a timer that wasn't restarted would have fired.
        EventOn(RoomClient);
        RunFor(10);
    }
    EXPECT_EQ(LostConnectionLines(), 0);
    EXPECT_TRUE(checker.IsTimerPending());
}

TEST_F(ConnectionCheckerTest, ASilenceAfterARoomEventIsReportedOnceTwentySecondsLater) {
    EventOn(RoomClient);
    RunFor(19.5);
    EXPECT_EQ(LostConnectionLines(), 0);
    // The event is handled in the first frame, at 0.25 s, so the end of the countdown may fall
    // slightly after 20 s. Running on to 20.5 s covers that.
    RunFor(1);
    EXPECT_EQ(LostConnectionLines(), 1);
    RunFor(60);
    EXPECT_EQ(LostConnectionLines(), 1) << "once per silence";
    EXPECT_FALSE(checker.IsTimerPending());

    EventOn(RoomClient);
    RunFor(21);
    EXPECT_EQ(LostConnectionLines(), 2) << "the next silence is reported again";
}

TEST_F(ConnectionCheckerTest, EventsOnlyOnTheUserChannelNeverStartTheTimer) {
    for (int i = 0; i < 5; ++i) {
        EventOn(UserClient);
        // This channel name contains "room" in the middle, so a check that merely searched for
        // that word would wrongly start the timer.
        EventOn("user_broom-7_client");
        RunFor(25);
    }
    EXPECT_FALSE(checker.IsTimerPending());
    EXPECT_EQ(LostConnectionLines(), 0);
}

TEST_F(ConnectionCheckerTest, DisposingCancelsThePendingTimerAndDropsEventsStillQueued) {
    EventOn(RoomClient);
    RunFor(1);
    EventOn(RoomClient); // queued for the main thread, not yet run
    checker.Dispose();
    // Long enough for both the running timer and one started by the queued event to have fired.
    RunFor(60);
    EXPECT_FALSE(checker.IsTimerPending());
    EXPECT_EQ(LostConnectionLines(), 0);
}

TEST_F(ConnectionCheckerTest, RoomEventsFromAnotherThreadKeepTheTimerOnTheMainThread) {
    std::atomic<bool> done{false};
    std::thread transportThread([&] {
        for (int i = 0; i < 200; ++i) {
            EventOn(RoomClient);
            EventOn(UserClient);
        }
        // Set after the last event, so once the loop below ends, whatever is still queued is
        // picked up by the first frame of RunFor.
        done = true;
    });
    // Frames without loop time passing: a transport thread that the machine holds back must not see 20 s go
    // by between two of its events.
    while (!done) {
        dispatcher.Drain();
        timers.Update(engine::Seconds(now), ++frame);
    }
    transportThread.join();
    RunFor(1);
    EXPECT_TRUE(checker.IsTimerPending());
    RunFor(20);
    // 400 events, half of them on the room's channel, still lead to a single report, because they
    // restart one timer and don't add more.
    EXPECT_EQ(LostConnectionLines(), 1);
}

} // namespace
} // namespace cardroom::match
