#pragma once

#include "server/storage/Database.h"
#include "server/storage/Records.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cardroom::server::storage {

// What a restart found of games that never finished.
struct RecoveryReport {
    int games = 0;
    int refundedStakes = 0;
    Currencies refunded;
};

// The server's persistent state: users, their currencies, levels, statistics and settings, the economy state
// of the free rewards, pending level-ups and notifications, game pots, and two ledgers: every change of a
// user's balance with its reason, and what the house put into or took out of each pot.
//
// Every operation is one transaction of its own, or a savepoint when the caller holds a Transaction already,
// so several operations can be made to happen together (`Transaction tx(store.Db()); ...; tx.Commit();`).
class GameStore {
public:
    // Opens the store on a database and brings its schema up to date.
    explicit GameStore(Database& database);

    Database& Db() { return _db; }
    static int SchemaVersion();

    // Users.
    std::optional<User> FindUser(std::string_view userId);
    std::optional<User> FindUserByIdentity(std::string_view zone, std::string_view externalId);
    // Inserts the user with zero balances; starting currencies are granted through ChangeCurrency.
    void CreateUser(const User& user);
    void UpdateProfile(std::string_view userId, std::string_view name, std::string_view avatarUrl,
                       std::int64_t lastLoginMs);
    void UpdateSettings(std::string_view userId, const UserSettings& settings);
    void SetLevel(std::string_view userId, int level, int xp);
    void AddStatistics(std::string_view userId, const Statistics& delta);

    // Adds `delta` to one balance and writes the ledger line. Refuses (false, nothing written) a change that
    // would leave the balance below zero or a user that does not exist.
    bool ChangeCurrency(std::string_view userId, Currency currency, std::int64_t delta,
                        std::string_view reason, std::string_view reference, std::int64_t nowMs);
    Currencies Balance(std::string_view userId);

    EconomyState LoadEconomy(std::string_view userId);
    void SaveEconomy(std::string_view userId, const EconomyState& state);

    // Level-ups and notifications.
    void AddReward(std::string_view userId, std::string_view kind, std::string_view name, int level,
                   const std::vector<Prize>& prizes, std::int64_t nowMs);
    std::vector<PendingReward> PendingRewards(std::string_view userId, std::string_view kind);
    void MarkRewardDelivered(std::int64_t rewardId, std::int64_t nowMs);

    // Games and their pots.
    void CreateGame(std::string_view gameId, std::string_view roomType, Currency currency, std::int64_t stake,
                    std::int64_t nowMs);
    // "waiting", "running", "finished", "aborted".
    void SetGameState(std::string_view gameId, std::string_view state, std::int64_t nowMs);
    std::optional<std::string> GameState(std::string_view gameId);
    // The deal's record: the seats (a JSON array of ids in seat order) and the commitment at the deal; seed,
    // salt and the moves (a JSON array of [seat, type, card, target]) once the game is over.
    void RecordDeal(std::string_view gameId, std::string_view seats, std::string_view dealHash);
    void RecordReveal(std::string_view gameId, std::string_view seed, std::string_view salt,
                      std::string_view moves);
    std::optional<DealRecord> FindDeal(std::string_view gameId);
    void AddStake(const Stake& stake, std::int64_t nowMs);
    std::optional<Stake> FindStake(std::string_view gameId, std::string_view seatId);
    std::vector<Stake> Stakes(std::string_view gameId);
    void SetStake(std::string_view gameId, std::string_view seatId, std::string_view state,
                  std::int64_t prize);
    // A house entry: positive when the house takes currency out of a pot, negative when it pays in.
    void AddHouseEntry(std::string_view gameId, Currency currency, std::int64_t amount,
                       std::string_view reason, std::int64_t nowMs);

    // Gives back every stake still held in a game that never finished (the server stopped while it waited or
    // ran), books what the house takes out of or pays into those pots so they empty, and marks the games
    // aborted. Run once at start, before any table opens.
    RecoveryReport RecoverUnfinishedGames(std::int64_t nowMs);

    // Audit sums (tests, the ledger check).
    Currencies SumOfBalances();
    Currencies SumOfLedger(std::optional<std::string_view> userId = std::nullopt);
    Currencies SumOfGrants();
    Currencies SumOfHouse();
    int UserCount();

private:
    void Migrate();
    User ReadUser(Statement& row);

    Database& _db;
};

} // namespace cardroom::server::storage
