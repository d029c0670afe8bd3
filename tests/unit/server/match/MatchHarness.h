/*
 * Lets a test talk to the match service in the JSON bodies a client would send, and read back what
 * the service published. Requests go in through UserSays and RoomSays, answers collect in the
 * outbox, and delayed work waits in the scheduler until a test calls RunDue or Advance. The usual
 * order is SignIn, FindRoom, RunDue, SayHello and then PlayUntilOut; the deal does not come before
 * the greeting.
 */
#pragma once

// A match service on an in-memory store, a recording outbox and a manual clock: the whole game layer without
// sockets. `Person` plays one seat the way the client does, through the same publications.

#include "engine/log/Log.h"
#include "server/api/Economy.h"
#include "server/bots/Bot.h"
#include "server/match/MatchService.h"
#include "server/net/Channels.h"
#include "server/net/ManualScheduler.h"
#include "server/storage/GameStore.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace cardroom::server::gametest {

struct Sent {
    std::string channel; // "user_<id>_client" or "room_<id>_client"
    nlohmann::json data;
};

// Keeps every publication in sending order, plus a tally by channel and event code. Nothing is
// ever cleared, so a test that wants only new messages must remember an earlier size.
class RecordingOutbox final : public match::IMatchOutbox {
public:
    void SendToUser(std::string_view userId, const nlohmann::json& data) override {
        Record(net::UserClientChannel(userId), data);
    }
    void SendToRoom(std::string_view roomId, const nlohmann::json& data) override {
        Record(net::RoomClientChannel(roomId), data);
    }
    void Record(std::string channel, const nlohmann::json& data) {
        // Has to come before the next line, which moves the channel string away. A body without an
        // event is counted under -1.
        counts[{channel, data.value("event", -1)}] += 1;
        sent.push_back({std::move(channel), data});
    }
    // Answers from the tally without scanning or copying messages, which matters because
    // PlayUntilOut asks on every step.
    std::size_t Count(const std::string& userId, int code) const {
        auto it = counts.find({net::UserClientChannel(userId), code});
        return it == counts.end() ? 0 : it->second;
    }
    void RemoveUserFromRoom(std::string_view userId, std::string_view roomId) override {
        // The removal is only noted; later messages to the room are still recorded.
        removed.emplace_back(userId, roomId);
    }

    // The publications with this event code on this channel, in order.
    std::vector<nlohmann::json> Events(const std::string& channel, int code) const {
        // Returns copies, so a result stays valid and unchanged while the game goes on.
        std::vector<nlohmann::json> found;
        for (const Sent& item : sent) {
            if (item.channel == channel && item.data.value("event", -1) == code) {
                found.push_back(item.data);
            }
        }
        return found;
    }
    std::vector<nlohmann::json> UserEvents(const std::string& userId, int code) const {
        return Events(net::UserClientChannel(userId), code);
    }
    std::vector<nlohmann::json> RoomEvents(const std::string& roomId, int code) const {
        return Events(net::RoomClientChannel(roomId), code);
    }

    std::vector<Sent> sent;
    std::map<std::pair<std::string, int>, std::size_t> counts;
    std::vector<std::pair<std::string, std::string>> removed;
};

// With the delays at zero, bot seating, bot moves and automatic passes are due at once, but they
// still wait for the scheduler to run. The turn limit stays real: 10,000 ms plus 500 ms of grace.
inline match::MatchSettings InstantSettings(std::uint64_t seed = 7) {
    match::MatchSettings settings;
    settings.botFillDelay = std::chrono::milliseconds(0);
    settings.helloTimeout = std::chrono::milliseconds(5'000);
    settings.botThinkMin = std::chrono::milliseconds(0);
    settings.botThinkMax = std::chrono::milliseconds(0);
    settings.autoPassMin = std::chrono::milliseconds(0);
    settings.autoPassMax = std::chrono::milliseconds(0);
    settings.turnTimeoutMs = 10'000;
    settings.turnGrace = std::chrono::milliseconds(500);
    settings.seed = seed;
    return settings;
}

// Owns the whole stack for one test. The economy's clock captures this, so a harness must stay
// where it was built. Giving two harnesses the same file path, one after the other, imitates a
// server restart.
struct MatchHarness {
    explicit MatchHarness(match::MatchSettings settings = InstantSettings(), std::string path = ":memory:")
        : quiet((engine::Log::Configure({engine::LogLevel::Warning}), 0)),
          db(std::make_unique<storage::Database>(path)), store(std::make_unique<storage::GameStore>(*db)),
          economy(std::make_unique<api::Economy>(
              *store, api::EconomyRules{}, [this] { return nowMs; }, 11)),
          service(std::make_unique<match::MatchService>(*economy, outbox, scheduler, settings)) {}

    // Returns the id the store gave the account, which is what the other methods expect, and not
    // the uid passed in.
    std::string SignIn(const std::string& uid) {
        auto result = economy->SignIn("fb", uid, "token-" + uid, "Player " + uid, "");
        service->OnUserConnected(result->user.id);
        return result->user.id;
    }
    // Publishes on the channel from client to server; the answers appear on the matching client
    // channel.
    void UserSays(const std::string& userId, nlohmann::json data) {
        service->OnPublish(userId, net::UserServerChannel(userId), data);
    }
    void RoomSays(const std::string& userId, const std::string& roomId, nlohmann::json data) {
        service->OnPublish(userId, net::RoomServerChannel(roomId), data);
    }
    void FindRoom(const std::string& userId, const std::string& roomType) {
        UserSays(userId, {{"event", 1},
                          {"eventName", "userChannel.findRoom"},
                          {"userId", userId},
                          {"roomType", roomType}});
    }
    void SayHello(const std::string& userId, const std::string& roomId) {
        RoomSays(
            userId, roomId,
            {{"event", 33}, {"eventName", "roomChannel.sayHello"}, {"roomId", roomId}, {"userId", userId}});
    }
    std::string JoinedRoom(const std::string& userId) const {
        // The latest join wins, so after a second game this names the new room. Without a join it
        // is an empty string.
        auto joins = outbox.UserEvents(userId, 2);
        return joins.empty() ? std::string() : joins.back().value("roomId", "");
    }
    // Sends the move the user's own bot would choose, as a "roomChannel.play" body; false when it is not the
    // user's turn.
    bool PlayOwnMove(const std::string& userId, bots::Bot& bot) {
        // No room, no game, a finished game and somebody else's turn all end in false, which
        // PlayUntilOut takes as the signal to move the clock.
        auto room = service->RoomOf(userId);
        const rules::Game* game = room ? service->GameOf(*room) : nullptr;
        if (!game || game->IsOver()) {
            return false;
        }
        const auto seat = game->SeatOf(userId);
        const auto turn = game->CurrentTurn();
        if (!seat || !turn || turn->nextUser != *seat) {
            return false;
        }
        const rules::Move move = bot.ChooseMove(game->ViewFor(*seat));
        // A move without a card or target sends null for it. The true returned below means that
        // the move was sent, not that the service accepted it.
        RoomSays(userId, *room,
                 {{"event", 8},
                  {"eventName", "roomChannel.play"},
                  {"card", move.card ? nlohmann::json(move.card->Code()) : nlohmann::json()},
                  {"target", move.target ? nlohmann::json(move.target->Code()) : nlohmann::json()},
                  {"userId", userId},
                  {"roomId", *room},
                  {"type", static_cast<int>(move.type)}});
        return true;
    }
    // Plays the user's seat with a bot's choices until the user's game is over (bots move on the clock).
    void PlayUntilOut(const std::string& userId, std::uint64_t seed = 3, int maxSteps = 5'000) {
        bots::Bot bot(bots::BotLevel::Normal, seed);
        // Counted first so that the end of an earlier game of the same user does not stop the loop
        // at once.
        const std::size_t endsBefore = outbox.Count(userId, 32);
        for (int step = 0;
             step < maxSteps && outbox.Count(userId, 32) == endsBefore && service->RoomOf(userId); ++step) {
            if (!PlayOwnMove(userId, bot)) {
                // Time passes only when the user has nothing to play. Steps of 100 ms let the bots
                // move and stay far below the turn limit, so his own turn is not missed.
                scheduler.Advance(std::chrono::milliseconds(100));
            }
        }
    }

    // The comma expression that fills this sets the log level first and then yields 0. As the
    // first member it is initialised before the database is opened, which keeps that quiet too.
    int quiet;
    // The economy's time in milliseconds. Advancing the scheduler does not move it.
    std::int64_t nowMs = 1'800'000'000'000;
    RecordingOutbox outbox;
    net::ManualScheduler scheduler;
    // From here on each object is built on those before it, and destruction runs in reverse, so
    // the service goes before the things it uses. Keep this order.
    std::unique_ptr<storage::Database> db;
    std::unique_ptr<storage::GameStore> store;
    std::unique_ptr<api::Economy> economy;
    std::unique_ptr<match::MatchService> service;
};

} // namespace cardroom::server::gametest
