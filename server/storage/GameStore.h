#pragma once

#include "server/storage/Database.h"
#include "server/storage/Records.h"
#include "server/storage/Store.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cardroom::server::storage {

// The store the server ships with: SQLite in the process, one file. A transaction of the interface is a
// SQLite transaction (a savepoint when nested); `Db()` is for the store's own tools and tests.
class GameStore final : public IGameStore {
public:
    // Opens the store on a database and brings its schema up to date.
    explicit GameStore(Database& database);

    Database& Db() { return _db; }
    std::unique_ptr<IStoreTransaction> BeginTransaction() override;
    static int SchemaVersion();

    // Users.
    std::optional<User> FindUser(std::string_view userId) override;
    std::optional<User> FindUserByIdentity(std::string_view zone, std::string_view externalId) override;
    // Inserts the user with zero balances; starting currencies are granted through ChangeCurrency.
    void CreateUser(const User& user) override;
    void UpdateProfile(std::string_view userId, std::string_view name, std::string_view avatarUrl,
                       std::int64_t lastLoginMs) override;
    void UpdateSettings(std::string_view userId, const UserSettings& settings) override;
    void SetLevel(std::string_view userId, int level, int xp) override;
    void AddStatistics(std::string_view userId, const Statistics& delta) override;

    // Adds `delta` to one balance and writes the ledger line. Refuses (false, nothing written) a change that
    // would leave the balance below zero or a user that does not exist.
    bool ChangeCurrency(std::string_view userId, Currency currency, std::int64_t delta,
                        std::string_view reason, std::string_view reference, std::int64_t nowMs) override;
    Currencies Balance(std::string_view userId) override;

    EconomyState LoadEconomy(std::string_view userId) override;
    void SaveEconomy(std::string_view userId, const EconomyState& state) override;

    bool Claim(std::string_view userId, std::string_view key, std::int64_t nowMs) override;

    // Level-ups and notifications.
    void AddReward(std::string_view userId, std::string_view kind, std::string_view name, int level,
                   const std::vector<Prize>& prizes, std::int64_t nowMs) override;
    std::vector<PendingReward> PendingRewards(std::string_view userId, std::string_view kind) override;
    bool MarkRewardDelivered(std::int64_t rewardId, std::int64_t nowMs) override;

    void AddOffer(std::string_view userId, int type, std::int64_t nowMs) override;
    std::optional<PendingOffer> NextOffer(std::string_view userId) override;
    bool TakeOffer(std::int64_t offerId, std::int64_t nowMs) override;

    // Games and their pots.
    void CreateGame(std::string_view gameId, std::string_view roomType, Currency currency, std::int64_t stake,
                    std::int64_t nowMs) override;
    // "waiting", "running", "finished", "aborted".
    void SetGameState(std::string_view gameId, std::string_view state, std::int64_t nowMs) override;
    std::optional<std::string> GameState(std::string_view gameId) override;
    // The deal's record: the seats (a JSON array of ids in seat order) and the commitment at the deal; seed,
    // salt and the moves (a JSON array of [seat, type, card, target]) once the game is over.
    void RecordDeal(std::string_view gameId, std::string_view seats, std::string_view dealHash) override;
    void RecordReveal(std::string_view gameId, std::string_view seed, std::string_view salt,
                      std::string_view moves) override;
    std::optional<DealRecord> FindDeal(std::string_view gameId) override;
    void AddStake(const Stake& stake, std::int64_t nowMs) override;
    std::optional<Stake> FindStake(std::string_view gameId, std::string_view seatId) override;
    std::vector<Stake> Stakes(std::string_view gameId) override;
    void SetStake(std::string_view gameId, std::string_view seatId, std::string_view state,
                  std::int64_t prize) override;
    // A house entry: positive when the house takes currency out of a pot, negative when it pays in.
    void AddHouseEntry(std::string_view gameId, Currency currency, std::int64_t amount,
                       std::string_view reason, std::int64_t nowMs) override;

    // Gives back every stake still held in a game that never finished (the server stopped while it waited or
    // ran), books what the house takes out of or pays into those pots so they empty, and marks the games
    // aborted. Run once at start, before any table opens.
    RecoveryReport RecoverUnfinishedGames(std::int64_t nowMs) override;

    // Audit sums (tests, the ledger check).
    Currencies SumOfBalances() override;
    Currencies SumOfLedger(std::optional<std::string_view> userId = std::nullopt) override;
    Currencies SumOfGrants() override;
    Currencies SumOfHouse() override;
    int UserCount() override;

private:
    void Migrate();
    User ReadUser(Statement& row);

    Database& _db;
};

} // namespace cardroom::server::storage
