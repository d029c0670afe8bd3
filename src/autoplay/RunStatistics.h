#pragma once

#include "autoplay/MillisecondHistogram.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cardroom::autoplay {

class AutoplayBackend;

// The figures of one run of the client, printed at its end by --stats: the process's CPU time per frame
// (counted by the backend), the peak resident set, the round trip of the player's moves (from the tap's
// delivery to the arrival of the server's confirming PlayedCard at the client, without the wait for the frame
// that applies it) and the moments of the first frame and of the lobby screen's opening, from the start of
// the process. Main thread only.
class RunStatistics {
public:
    explicit RunStatistics(const AutoplayBackend& backend);
    ~RunStatistics();
    RunStatistics(const RunStatistics&) = delete;
    RunStatistics& operator=(const RunStatistics&) = delete;

    void AddMoveRoundTrip(double milliseconds) { _roundTrips.Add(milliseconds); }
    const MillisecondHistogram& MoveRoundTrips() const { return _roundTrips; }
    std::optional<double> LobbyShownSeconds() const { return _lobbyShown; }

    // stats: frame cpu p50 0.81 ms, p99 1.90 ms, max 4.10 ms
    // stats: peak rss 41.2 MB
    // stats: move round trip p50 0.9 ms, p99 3.1 ms
    // stats: first frame 0.15 s, lobby shown 3.90 s
    std::vector<std::string> Lines() const;

private:
    const AutoplayBackend& _backend;
    MillisecondHistogram _roundTrips;
    std::optional<double> _lobbyShown;
    std::uint64_t _listener = 0;
};

} // namespace cardroom::autoplay
