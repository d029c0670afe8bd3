#pragma once

#include "PeerProcess.h"

#include "engine/json/Json.h"
#include "engine/runtime/MainThreadDispatcher.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace cardroom::tests {

// One report line of a test peer: "<KIND> <json>" (the JSON is null when there is none or it is malformed).
struct PeerLine {
    std::string kind;
    engine::json::Value data;
};

// Runs the test's main loop (its dispatcher, and the peer's reports into `lines`) until `done` or the
// timeout.
inline bool PumpPeerUntil(engine::MainThreadDispatcher& dispatcher, PeerProcess* peer,
                          std::vector<PeerLine>& lines, const std::function<bool()>& done,
                          std::chrono::milliseconds timeout) {
    using namespace std::chrono_literals;
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        dispatcher.Drain();
        while (peer) {
            auto line = peer->NextLine(0ms);
            if (!line) {
                break;
            }
            auto space = line->find(' ');
            PeerLine parsed{line->substr(0, space), nullptr};
            if (space != std::string::npos) {
                parsed.data = engine::json::Value::parse(line->substr(space + 1), nullptr, false);
            }
            lines.push_back(std::move(parsed));
        }
        if (done()) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        dispatcher.WaitForWork(10ms);
    }
}

} // namespace cardroom::tests
