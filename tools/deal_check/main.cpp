// cardroom-deal-check: recomputes a deal from the seed and salt the server revealed when the game ended,
// checks them against the commitment it sent at the deal, and prints every hand, the trump and the deck.
//
//   cardroom-deal-check --seed <64 hex> --salt <64 hex> --commitment <64 hex> --seats '["id1","id2"]'
//                       [--moves '<stored moves>']
//   cardroom-deal-check --db <server database> --game <room id>
//
// Exit status 0 when the commitment matches (and the moves, if given, replay as a whole game), 1 otherwise.
#include "server/match/DealCheck.h"
#include "server/storage/Database.h"
#include "server/storage/GameStore.h"

#include <CLI/CLI.hpp>

#include <iostream>

namespace {

using namespace cardroom::server;

std::string CardsText(const std::vector<rules::Card>& cards) {
    std::string text;
    for (const rules::Card card : cards) {
        text += (text.empty() ? "" : " ") + card.Code();
    }
    return text;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app("Recomputes and checks a deal from its revealed seed and salt");
    storage::DealRecord record;
    std::string database;
    std::string game;
    app.add_option("--seed", record.seed, "the revealed seed (64 hexadecimal digits)");
    app.add_option("--salt", record.salt, "the revealed salt (64 hexadecimal digits)");
    app.add_option("--commitment", record.dealHash, "the commitment sent at the deal");
    app.add_option("--seats", record.seats, "the seat ids in seat order, as a JSON array");
    app.add_option("--moves", record.moves, "the game's moves as the server stores them");
    app.add_option("--db", database, "read the values of --game from this server database");
    app.add_option("--game", game, "the room id of the game in --db");
    CLI11_PARSE(app, argc, argv);

    if (!database.empty()) {
        try {
            storage::Database db(database);
            storage::GameStore store(db);
            const auto stored = store.FindDeal(game);
            if (!stored) {
                std::cerr << "no game " << game << " in " << database << "\n";
                return 1;
            }
            record = *stored;
        } catch (const std::exception& error) {
            std::cerr << "cannot read " << database << ": " << error.what() << "\n";
            return 1;
        }
    }

    const match::DealCheck check = match::CheckDeal(record);
    if (!check.error.empty()) {
        std::cerr << "cannot check the deal: " << check.error << "\n";
        return 1;
    }
    for (std::size_t seat = 0; seat < check.seats.size(); ++seat) {
        std::cout << "seat " << seat << " " << check.seats[seat] << ": " << CardsText(check.hands[seat]) << "\n";
    }
    std::cout << "trump " << check.trump.Code() << "\n";
    std::cout << "deck (drawing order) " << CardsText(check.deck) << "\n";
    bool ok = check.commitmentMatches;
    std::cout << (check.commitmentMatches ? "commitment matches" : "COMMITMENT DOES NOT MATCH: the revealed "
                                                                   "values are not the ones committed to")
              << "\n";
    if (!record.moves.empty()) {
        std::cout << (check.movesComplete ? "moves replay to the end" : "MOVES DO NOT REPLAY") << " ("
                  << check.movesReplayed << " accepted)\n";
        ok = ok && check.movesComplete;
    }
    return ok ? 0 : 1;
}
