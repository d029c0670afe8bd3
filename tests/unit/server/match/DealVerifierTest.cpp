/*
 * Checks the client's deal verifier against the real server code. The first test compares its
 * shuffle with the game's own deal. The second plays a whole match in the harness, then Replay
 * feeds the recorded publications to a new verifier, as they were sent or altered on the way. The
 * results it looks for follow the life of a deal: Pending before the reveal, then Verified or
 * Failed, or Unavailable when no commitment was made.
 */
#include "match/DealVerifier.h"
#include "MatchHarness.h"
#include "server/rules/Game.h"

#include <gtest/gtest.h>

#include <functional>

using namespace cardroom;
using namespace cardroom::server;
using cardroom::match::DealVerification;
using cardroom::match::DealVerifier;
using gametest::MatchHarness;

namespace {

constexpr int kGetCards = 4, kPlayedCard = 7, kOpenFirstCard = 9, kReconnect = 37;

// The client's recomputation of a deal is the server's shuffle, card for card.
TEST(DealVerifier, RecomputesTheServersDealFromTheSeed) {
    std::vector<rules::DealSeed> seeds;
    for (std::uint64_t n = 1; n <= 20; ++n) {
        seeds.push_back(rules::DealSeed::FromNumber(n));
    }
    rules::DealSeed pattern;
    for (std::size_t i = 0; i < pattern.bytes.size(); ++i) {
        // Fills every byte with a different-looking value, wrapping at 256: index 0 gives 11,
        // index 6 gives 233 and index 7 gives 270, stored as 14. The numbered seeds alone might
        // not exercise all bytes.
        pattern.bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
    }
    seeds.push_back(pattern);
    for (const rules::DealSeed& seed : seeds) {
        const rules::Game game = rules::Game::Create(seed, {"a", "b", "c", "d"});
        std::vector<std::string> expected;
        for (int seat = 0; seat < 4; ++seat) {
            for (const rules::Card card : game.Hand(seat)) {
                expected.push_back(card.Code());
            }
        }
        // The verifier lists the trump card straight after the hands, though it is drawn last.
        // With four hands of six from 36 cards it sits at index 24.
        expected.push_back(game.Trump().Code());
        const auto deck = game.DeckCards(); // drawing order, the trump card last
        // Stops one short of the end because the trump card is already in the list. Writing i + 1
        // on the left also keeps an empty deck from wrapping the unsigned size.
        for (std::size_t i = 0; i + 1 < deck.size(); ++i) {
            expected.push_back(deck[i].Code());
        }
        EXPECT_EQ(DealVerifier::Shuffled(seed.Hex()), expected) << seed.Hex();
    }
    // Text that is no valid seed gives an empty result instead of a shuffle.
    EXPECT_FALSE(DealVerifier::Shuffled("abc"));
}

// Feeds a verifier what the player's client received, in order; `edit` may change a body first.
DealVerifier Replay(const MatchHarness& h, const std::string& user, const std::string& room,
                    const std::function<void(int, nlohmann::json&)>& edit = {}) {
    DealVerifier verifier;
    for (const gametest::Sent& sent : h.outbox.sent) {
        // A client hears its own channel and its room's, so cards sent privately to other players
        // never reach the verifier.
        if (sent.channel != net::UserClientChannel(user) && sent.channel != net::RoomClientChannel(room)) {
            continue;
        }
        // A copy, so an edit leaves the recording intact and the next Replay starts from the
        // honest messages.
        nlohmann::json body = sent.data;
        const int code = body.value("event", -1);
        if (edit) {
            edit(code, body);
        }
        // A missing key, a null and a value of another type all become nullopt, which is how the
        // verifier learns that nothing was committed or revealed.
        const auto text = [&](const char* key) {
            return body.contains(key) && body[key].is_string() ? std::optional<std::string>(body[key])
                                                               : std::nullopt;
        };
        if (code == kOpenFirstCard) {
            std::vector<std::string> seats;
            for (const auto& info : body["usersInfo"]) {
                seats.push_back(info["userId"]);
            }
            verifier.OnDeal(text("dealHash"), seats, user, body["deckData"]["trump"],
                            body["deckData"]["trumpSuit"]);
        } else if (code == kGetCards) {
            verifier.OnHand(body["cards"], body["newCards"].get<std::vector<std::string>>());
        } else if (code == kPlayedCard) {
            // Stays empty when the message has no list of draws, which differs from a list with no
            // entries.
            std::optional<std::vector<cardroom::match::DeckDataUser>> draws;
            if (body["deckData"]["users"].is_array()) {
                draws.emplace();
                for (const auto& draw : body["deckData"]["users"]) {
                    draws->emplace_back(draw["newCardsCount"], draw["totalCardsCount"], draw["userId"]);
                }
            }
            verifier.OnPlayed(draws, text("dealSeed"), text("dealSalt"));
        } else if (code == kReconnect) {
            verifier.OnResync();
        }
    }
    return verifier;
}

// The client checks the reveal against the commitment and against the cards it was dealt and drew; a
// changed seed, a changed drawn card or a changed dealt card is reported.
TEST(DealVerifier, ARevealedDealIsVerifiedAndATamperedOneFails) {
    MatchHarness h;
    const std::string user = h.SignIn("vera");
    h.FindRoom(user, "small");
    h.scheduler.RunDue();
    const std::string room = h.JoinedRoom(user);
    h.SayHello(user, room);
    // The deal and its commitment have arrived but no seed yet, so there is nothing to compare.
    DealVerifier early = Replay(h, user, room);
    EXPECT_EQ(early.Result(), DealVerification::Pending);
    h.PlayUntilOut(user);
    // The user may be out while bots still play, and the seed comes with the last move, so the
    // clock runs on until the table is finished.
    h.scheduler.Advance(std::chrono::minutes(30));

    const DealVerifier honest = Replay(h, user, room);
    EXPECT_EQ(honest.Result(), DealVerification::Verified) << honest.Reason();

    // Swaps one hex digit for another valid one, so the check fails on the value and not on
    // unreadable text.
    const auto flipDigit = [](std::string& hex) { hex[5] = hex[5] == 'a' ? 'b' : 'a'; };
    const std::function<void(int, nlohmann::json&)> tampers[] = {
        [&](int code, nlohmann::json& body) {
            if (code == kPlayedCard && body["dealSeed"].is_string()) {
                std::string seed = body["dealSeed"];
                flipDigit(seed);
                body["dealSeed"] = seed;
            }
        },
        [&, drawn = false](int code, nlohmann::json& body) mutable {
            // The first card the player drew from the deck becomes another.
            if (code == kGetCards && !drawn && !body["newCards"].empty() &&
                body["newCards"] != body["cards"]) {
                // The opening hand is skipped above because its newCards equal its cards. The flag
                // lives in the stored lambda and each tamper is replayed once, so it starts out
                // false.
                drawn = true;
                // The replacement must differ from the original, so an AS becomes AH and any other
                // card becomes AS.
                body["newCards"][0] = body["newCards"][0] == "AS" ? "AH" : "AS";
            }
        },
        [&, first = true](int code, nlohmann::json& body) mutable {
            if (code == kGetCards && first) {
                first = false;
                // Only cards is changed; newCards of the same message keeps the true card.
                body["cards"][0] = body["cards"][0] == "AS" ? "AH" : "AS";
            }
        },
    };
    for (const auto& tamper : tampers) {
        const DealVerifier verifier = Replay(h, user, room, tamper);
        EXPECT_EQ(verifier.Result(), DealVerification::Failed);
        EXPECT_FALSE(verifier.Reason().empty());
    }
    // A server that makes no commitment: nothing to check.
    const DealVerifier none = Replay(h, user, room, [](int code, nlohmann::json& body) {
        // The seed and salt still arrive with the last move, yet without a commitment the result
        // must not be Failed.
        if (code == kOpenFirstCard) {
            body.erase("dealHash");
        }
    });
    EXPECT_EQ(none.Result(), DealVerification::Unavailable);
}

} // namespace
