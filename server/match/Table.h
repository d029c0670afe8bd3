#pragma once

// The state of one table, shared by the parts of MatchService (matchmaking, the table flow, the clocks and
// the settlement). Included only by the match service's own sources.

#include "server/match/MatchService.h"

namespace cardroom::server::match {

struct MatchService::Seat {
    std::string id;
    bool isBot = false;    // a computer player from the start
    bool left = false;     // the person left the game; a bot plays the seat to its end
    bool hello = false;    // the person greeted the room
    bool finished = false; // the seat's game is over and settled
    int missedTurns = 0;   // the person's moves in a row played by the clock
    bool autoplay = false; // a bot plays for the absent person until he acts again
    std::unique_ptr<bots::Bot> bot;
    cardroom::match::UserInfo info;
};

struct MatchService::Table {
    enum class State { Waiting, Dealing, Playing };

    std::string id;
    const api::RoomRule* room = nullptr;
    State state = State::Waiting;
    std::vector<Seat> seats;
    std::optional<rules::Game> game;
    DealSecret deal; // drawn at the deal, revealed when the game is over
    net::TimerHandle fillTimer;
    net::TimerHandle helloTimer;
    net::TimerHandle turnTimer;
    net::IScheduler::Clock::time_point turnDeadline{};
};

} // namespace cardroom::server::match
