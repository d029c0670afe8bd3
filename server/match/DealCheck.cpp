/*
 * Recomputes a stored deal from its revealed seed and salt and, when moves are stored, replays
 * them on a fresh game. Input that cannot be read ends the check early with `error` set, and
 * whatever was filled in before that stays in the result. A commitment that does not match is not
 * an error: hands, trump and replay are still computed, so a caller has to look at both, as
 * `Verified` does.
 */
#include "server/match/DealCheck.h"

#include "server/match/DealSecret.h"

#include <nlohmann/json.hpp>

namespace cardroom::server::match {

namespace {

std::optional<std::array<std::uint8_t, 32>> SaltFromHex(const std::string& hex) {
    const auto asSeed = rules::DealSeed::FromHex(hex);
    if (!asSeed) {
        return std::nullopt;
    }
    return asSeed->bytes;
}

} // namespace

DealCheck CheckDeal(const storage::DealRecord& record) {
    DealCheck check;
    const auto seed = rules::DealSeed::FromHex(record.seed);
    const auto salt = SaltFromHex(record.salt);
    if (!seed || !salt) {
        check.error = "the seed and the salt must be 64 hexadecimal digits each";
        return check;
    }
    // With exceptions turned off, a text that is not JSON gives a discarded value, which fails the
    // array test below.
    const nlohmann::json seats = nlohmann::json::parse(record.seats, nullptr, false);
    if (!seats.is_array() || seats.size() < 2 || seats.size() > 6) {
        check.error = "the seats must be a JSON array of 2 to 6 ids";
        return check;
    }
    for (const nlohmann::json& seat : seats) {
        if (!seat.is_string()) {
            check.error = "the seats must be a JSON array of 2 to 6 ids";
            return check;
        }
        check.seats.push_back(seat.get<std::string>());
    }
    check.commitmentMatches = DealCommitment(*seed, *salt) == record.dealHash;
    try {
        const rules::Game game = rules::Game::Create(*seed, check.seats);
        for (int seat = 0; seat < game.SeatCount(); ++seat) {
            check.hands.push_back(game.Hand(seat));
        }
        check.trump = game.Trump();
        check.deck = game.DeckCards();
    } catch (const std::invalid_argument& error) {
        check.error = error.what();
        return check;
    }
    if (!record.moves.empty()) {
        const auto moves = MovesFromText(record.moves);
        if (!moves) {
            check.error = "the moves are not a JSON array of [seat, type, card, target]";
            return check;
        }
        // The first game ended with the try block; the same seed and seats deal the same cards
        // again.
        rules::Game game = rules::Game::Create(*seed, check.seats);
        for (const rules::Move& move : *moves) {
            if (!game.Play(move)) {
                break;
            }
            ++check.movesReplayed;
        }
        // Both halves are needed: if the 13th of 40 moves is refused, `movesReplayed` stays 12,
        // and a list of accepted moves that stops early leaves the game unfinished.
        check.movesComplete = check.movesReplayed == static_cast<int>(moves->size()) && game.IsOver();
        check.positions = game.Positions();
    }
    return check;
}

} // namespace cardroom::server::match
