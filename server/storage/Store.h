#pragma once

#include "server/storage/Records.h"

#include <cstdint>
#include <memory>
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

// An open transaction of a store: everything done through the store until `Commit` happens together or not
// at all; without `Commit` it rolls back when it goes. Transactions nest (an inner one is a savepoint).
class IStoreTransaction {
public:
    virtual ~IStoreTransaction() = default;
    virtual void Commit() = 0;
};

// The server's persistent state: users, their currencies, levels, statistics and settings, the economy state
// of the free rewards, pending level-ups and notifications, game pots, and two ledgers: every change of a
// user's balance with its reason, and what the house put into or took out of each pot.
//
// SQLite in the process is the store the server ships with (GameStore); a server of several machines keeps
// the same operations in a database server (see server/README.md). Every operation is one transaction of its
// own, or part of the caller's open transaction (`StoreTransaction tx(store); ...; tx.Commit();`), so a
// balance and its ledger line always land together. Used from the game strand only.
class IGameStore {
public:
    virtual ~IGameStore() = default;

    virtual std::unique_ptr<IStoreTransaction> BeginTransaction() = 0;

    // Users.
    virtual std::optional<User> FindUser(std::string_view userId) = 0;
    virtual std::optional<User> FindUserByIdentity(std::string_view zone, std::string_view externalId) = 0;
    // Inserts the user with zero balances; starting currencies are granted through ChangeCurrency.
    virtual void CreateUser(const User& user) = 0;
    virtual void UpdateProfile(std::string_view userId, std::string_view name, std::string_view avatarUrl,
                               std::int64_t lastLoginMs) = 0;
    virtual void UpdateSettings(std::string_view userId, const UserSettings& settings) = 0;
    virtual void SetLevel(std::string_view userId, int level, int xp) = 0;
    virtual void AddStatistics(std::string_view userId, const Statistics& delta) = 0;

    // Adds `delta` to one balance and writes the ledger line. Refuses (false, nothing written) a change that
    // would leave the balance below zero or a user that does not exist.
    virtual bool ChangeCurrency(std::string_view userId, Currency currency, std::int64_t delta,
                                std::string_view reason, std::string_view reference, std::int64_t nowMs) = 0;
    virtual Currencies Balance(std::string_view userId) = 0;

    virtual EconomyState LoadEconomy(std::string_view userId) = 0;
    virtual void SaveEconomy(std::string_view userId, const EconomyState& state) = 0;

    // Records that the user received the grant named `key` ("video:3", "wheel:1", "reward:17"). True the
    // first time; false (nothing written) when that key was claimed already, so a grant that claims its key
    // in its own transaction happens at most once, whoever asks and however often.
    virtual bool Claim(std::string_view userId, std::string_view key, std::int64_t nowMs) = 0;

    // Level-ups and notifications.
    virtual void AddReward(std::string_view userId, std::string_view kind, std::string_view name, int level,
                           const std::vector<Prize>& prizes, std::int64_t nowMs) = 0;
    virtual std::vector<PendingReward> PendingRewards(std::string_view userId, std::string_view kind) = 0;
    // Marks a pending reward delivered; false when it was delivered already (or does not exist).
    virtual bool MarkRewardDelivered(std::int64_t rewardId, std::int64_t nowMs) = 0;

    // Offers triggered for a user, oldest first; `TakeOffer` marks one handed out (false when it was).
    virtual void AddOffer(std::string_view userId, int type, std::int64_t nowMs) = 0;
    virtual std::optional<PendingOffer> NextOffer(std::string_view userId) = 0;
    virtual bool TakeOffer(std::int64_t offerId, std::int64_t nowMs) = 0;

    // Games and their pots.
    virtual void CreateGame(std::string_view gameId, std::string_view roomType, Currency currency,
                            std::int64_t stake, std::int64_t nowMs) = 0;
    // "waiting", "running", "finished", "aborted".
    virtual void SetGameState(std::string_view gameId, std::string_view state, std::int64_t nowMs) = 0;
    virtual std::optional<std::string> GameState(std::string_view gameId) = 0;
    // The deal's record: the seats (a JSON array of ids in seat order) and the commitment at the deal; seed,
    // salt and the moves (a JSON array of [seat, type, card, target]) once the game is over.
    virtual void RecordDeal(std::string_view gameId, std::string_view seats, std::string_view dealHash) = 0;
    virtual void RecordReveal(std::string_view gameId, std::string_view seed, std::string_view salt,
                              std::string_view moves) = 0;
    virtual std::optional<DealRecord> FindDeal(std::string_view gameId) = 0;
    virtual void AddStake(const Stake& stake, std::int64_t nowMs) = 0;
    virtual std::optional<Stake> FindStake(std::string_view gameId, std::string_view seatId) = 0;
    virtual std::vector<Stake> Stakes(std::string_view gameId) = 0;
    virtual void SetStake(std::string_view gameId, std::string_view seatId, std::string_view state,
                          std::int64_t prize) = 0;
    // A house entry: positive when the house takes currency out of a pot, negative when it pays in.
    virtual void AddHouseEntry(std::string_view gameId, Currency currency, std::int64_t amount,
                               std::string_view reason, std::int64_t nowMs) = 0;

    // Gives back every stake still held in a game that never finished (the server stopped while it waited or
    // ran), books what the house takes out of or pays into those pots so they empty, and marks the games
    // aborted. Run once at start, before any table opens.
    virtual RecoveryReport RecoverUnfinishedGames(std::int64_t nowMs) = 0;

    // Audit sums (tests, the ledger check).
    virtual Currencies SumOfBalances() = 0;
    virtual Currencies SumOfLedger(std::optional<std::string_view> userId = std::nullopt) = 0;
    virtual Currencies SumOfGrants() = 0;
    virtual Currencies SumOfHouse() = 0;
    virtual int UserCount() = 0;
};

// `IGameStore::BeginTransaction` as a scoped value.
class StoreTransaction {
public:
    explicit StoreTransaction(IGameStore& store) : _transaction(store.BeginTransaction()) {}
    void Commit() { _transaction->Commit(); }

private:
    std::unique_ptr<IStoreTransaction> _transaction;
};

} // namespace cardroom::server::storage
