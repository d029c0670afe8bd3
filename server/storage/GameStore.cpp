#include "server/storage/GameStore.h"

#include <nlohmann/json.hpp>

#include <array>

namespace cardroom::server::storage {

namespace {

class SqliteTransaction final : public IStoreTransaction {
public:
    explicit SqliteTransaction(Database& database) : _transaction(database) {}
    void Commit() override { _transaction.Commit(); }

private:
    Transaction _transaction;
};

} // namespace

std::unique_ptr<IStoreTransaction> GameStore::BeginTransaction() {
    return std::make_unique<SqliteTransaction>(_db);
}

std::string_view CurrencyName(Currency currency) {
    switch (currency) {
    case Currency::Gold:
        return "gold";
    case Currency::Silver:
        return "silver";
    case Currency::Crystal:
        return "crystal";
    }
    return "gold";
}

std::optional<Currency> ParseCurrency(std::string_view name) {
    for (const Currency currency : kAllCurrencies) {
        if (CurrencyName(currency) == name) {
            return currency;
        }
    }
    return std::nullopt;
}

namespace {

// Each entry brings the schema from version i to i + 1. Entries are never edited once released: a change is a
// new entry.
constexpr std::array kMigrations = {
    R"sql(
    CREATE TABLE users (
        id TEXT PRIMARY KEY,
        zone TEXT NOT NULL,
        external_id TEXT NOT NULL,
        name TEXT NOT NULL DEFAULT '',
        avatar_url TEXT NOT NULL DEFAULT '',
        social_avatar_url TEXT NOT NULL DEFAULT '',
        gender TEXT,
        created_ms INTEGER NOT NULL,
        last_login_ms INTEGER NOT NULL,
        gold INTEGER NOT NULL DEFAULT 0 CHECK (gold >= 0),
        silver INTEGER NOT NULL DEFAULT 0 CHECK (silver >= 0),
        crystal INTEGER NOT NULL DEFAULT 0 CHECK (crystal >= 0),
        level INTEGER NOT NULL DEFAULT 1,
        xp INTEGER NOT NULL DEFAULT 0,
        wins INTEGER NOT NULL DEFAULT 0,
        loses INTEGER NOT NULL DEFAULT 0,
        outs INTEGER NOT NULL DEFAULT 0,
        draws INTEGER NOT NULL DEFAULT 0,
        sound INTEGER NOT NULL DEFAULT 1,
        music INTEGER NOT NULL DEFAULT 1,
        vibration INTEGER NOT NULL DEFAULT 1,
        messages INTEGER NOT NULL DEFAULT 1,
        language TEXT NOT NULL DEFAULT 'en',
        UNIQUE (zone, external_id)
    );
    CREATE TABLE ledger (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        user_id TEXT NOT NULL REFERENCES users(id),
        currency TEXT NOT NULL,
        amount INTEGER NOT NULL,
        balance_after INTEGER NOT NULL,
        reason TEXT NOT NULL,
        reference TEXT NOT NULL DEFAULT '',
        at_ms INTEGER NOT NULL
    );
    CREATE INDEX ledger_user ON ledger(user_id);
    CREATE TABLE economy (
        user_id TEXT PRIMARY KEY REFERENCES users(id),
        wheel_rolled_ms INTEGER NOT NULL DEFAULT 0,
        wheel_segment INTEGER NOT NULL DEFAULT -1,
        video_viewed_ms INTEGER NOT NULL DEFAULT 0,
        rate_offer_shown INTEGER NOT NULL DEFAULT 0,
        rating INTEGER NOT NULL DEFAULT 0,
        discount_until_ms INTEGER NOT NULL DEFAULT 0,
        discount_multiplier INTEGER NOT NULL DEFAULT 1
    );
    CREATE TABLE rewards (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        user_id TEXT NOT NULL REFERENCES users(id),
        kind TEXT NOT NULL,
        name TEXT NOT NULL DEFAULT '',
        level INTEGER NOT NULL DEFAULT 0,
        prizes TEXT NOT NULL,
        created_ms INTEGER NOT NULL,
        delivered_ms INTEGER
    );
    CREATE INDEX rewards_pending ON rewards(user_id, kind) WHERE delivered_ms IS NULL;
    CREATE TABLE games (
        id TEXT PRIMARY KEY,
        room_type TEXT NOT NULL,
        currency TEXT NOT NULL,
        stake INTEGER NOT NULL,
        state TEXT NOT NULL,
        created_ms INTEGER NOT NULL,
        ended_ms INTEGER
    );
    CREATE INDEX games_open ON games(state) WHERE state IN ('waiting', 'running');
    CREATE TABLE stakes (
        game_id TEXT NOT NULL REFERENCES games(id),
        seat_id TEXT NOT NULL,
        user_id TEXT REFERENCES users(id),
        currency TEXT NOT NULL,
        amount INTEGER NOT NULL,
        state TEXT NOT NULL,
        prize INTEGER NOT NULL DEFAULT 0,
        at_ms INTEGER NOT NULL,
        PRIMARY KEY (game_id, seat_id)
    );
    CREATE TABLE house_ledger (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        game_id TEXT NOT NULL,
        currency TEXT NOT NULL,
        amount INTEGER NOT NULL,
        reason TEXT NOT NULL,
        at_ms INTEGER NOT NULL
    );
    )sql",
    // The record of each deal: its commitment at the deal, seed, salt and moves once the game is over.
    R"sql(
    ALTER TABLE games ADD COLUMN seats TEXT;
    ALTER TABLE games ADD COLUMN deal_hash TEXT;
    ALTER TABLE games ADD COLUMN deal_seed TEXT;
    ALTER TABLE games ADD COLUMN deal_salt TEXT;
    ALTER TABLE games ADD COLUMN moves TEXT;
    )sql",
    // Every free grant claims a key once per user (the ledger line of its currency names the same key), the
    // viewings and spins are counted to name their keys, and offers can be triggered to be handed out once.
    R"sql(
    CREATE TABLE claims (
        user_id TEXT NOT NULL REFERENCES users(id),
        claim_key TEXT NOT NULL,
        at_ms INTEGER NOT NULL,
        PRIMARY KEY (user_id, claim_key)
    );
    ALTER TABLE economy ADD COLUMN video_claims INTEGER NOT NULL DEFAULT 0;
    ALTER TABLE economy ADD COLUMN wheel_claims INTEGER NOT NULL DEFAULT 0;
    CREATE TABLE offers (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        user_id TEXT NOT NULL REFERENCES users(id),
        type INTEGER NOT NULL,
        created_ms INTEGER NOT NULL,
        delivered_ms INTEGER
    );
    CREATE INDEX offers_pending ON offers(user_id) WHERE delivered_ms IS NULL;
    )sql",
};

constexpr const char* kUserColumns =
    "id, zone, external_id, name, avatar_url, social_avatar_url, gender, created_ms, last_login_ms, gold, "
    "silver, "
    "crystal, level, xp, wins, loses, outs, draws, sound, music, vibration, messages, language";

std::string PrizesToText(const std::vector<Prize>& prizes) {
    nlohmann::json array = nlohmann::json::array();
    for (const Prize& prize : prizes) {
        array.push_back({{"type", prize.type}, {"amount", prize.amount}});
    }
    return array.dump();
}

std::vector<Prize> PrizesFromText(const std::string& text) {
    std::vector<Prize> prizes;
    const auto array = nlohmann::json::parse(text, nullptr, false);
    if (!array.is_array()) {
        return prizes;
    }
    for (const auto& item : array) {
        if (item.is_object() && item.value("type", nlohmann::json()).is_string() &&
            item.value("amount", nlohmann::json()).is_number_integer()) {
            prizes.push_back({item["type"].get<std::string>(), item["amount"].get<int>()});
        }
    }
    return prizes;
}

Currencies SumByCurrency(Statement& statement) {
    Currencies sums;
    while (statement.Step()) {
        if (auto currency = ParseCurrency(statement.Text(0))) {
            sums[*currency] += statement.Int(1);
        }
    }
    return sums;
}

} // namespace

GameStore::GameStore(Database& database) : _db(database) {
    Migrate();
}

int GameStore::SchemaVersion() {
    return static_cast<int>(kMigrations.size());
}

void GameStore::Migrate() {
    int version = 0;
    {
        auto statement = _db.Prepare("PRAGMA user_version");
        if (statement.Step()) {
            version = static_cast<int>(statement.Int(0));
        }
    }
    if (version > SchemaVersion()) {
        throw DatabaseError("the database " + _db.Path() + " has schema version " + std::to_string(version) +
                            ", newer than this server's " + std::to_string(SchemaVersion()));
    }
    for (; version < SchemaVersion(); ++version) {
        Transaction tx(_db);
        _db.Execute(kMigrations[static_cast<std::size_t>(version)]);
        _db.Execute("PRAGMA user_version = " + std::to_string(version + 1));
        tx.Commit();
    }
}

User GameStore::ReadUser(Statement& row) {
    User user;
    user.id = row.Text(0);
    user.zone = row.Text(1);
    user.externalId = row.Text(2);
    user.name = row.Text(3);
    user.avatarUrl = row.Text(4);
    user.socialAvatarUrl = row.Text(5);
    if (!row.IsNull(6)) {
        user.gender = row.Text(6);
    }
    user.createdAtMs = row.Int(7);
    user.lastLoginMs = row.Int(8);
    user.currencies = {row.Int(9), row.Int(10), row.Int(11)};
    user.level = static_cast<int>(row.Int(12));
    user.xp = static_cast<int>(row.Int(13));
    user.statistics = {static_cast<int>(row.Int(14)), static_cast<int>(row.Int(15)),
                       static_cast<int>(row.Int(16)), static_cast<int>(row.Int(17))};
    user.settings = {row.Int(18) != 0, row.Int(19) != 0, row.Int(20) != 0, row.Int(21) != 0, row.Text(22)};
    return user;
}

std::optional<User> GameStore::FindUser(std::string_view userId) {
    auto row = _db.Prepare(std::string("SELECT ") + kUserColumns + " FROM users WHERE id = ?1");
    row.Bind(1, userId);
    if (!row.Step()) {
        return std::nullopt;
    }
    return ReadUser(row);
}

std::optional<User> GameStore::FindUserByIdentity(std::string_view zone, std::string_view externalId) {
    auto row = _db.Prepare(std::string("SELECT ") + kUserColumns +
                           " FROM users WHERE zone = ?1 AND external_id = ?2");
    row.Bind(1, zone).Bind(2, externalId);
    if (!row.Step()) {
        return std::nullopt;
    }
    return ReadUser(row);
}

void GameStore::CreateUser(const User& user) {
    Transaction tx(_db);
    _db.Prepare("INSERT INTO users (id, zone, external_id, name, avatar_url, social_avatar_url, gender, "
                "created_ms, "
                "last_login_ms, level, xp, sound, music, vibration, messages, language) VALUES "
                "(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16)")
        .Bind(1, user.id)
        .Bind(2, user.zone)
        .Bind(3, user.externalId)
        .Bind(4, user.name)
        .Bind(5, user.avatarUrl)
        .Bind(6, user.socialAvatarUrl)
        .Bind(7, user.gender)
        .Bind(8, user.createdAtMs)
        .Bind(9, user.lastLoginMs)
        .Bind(10, user.level)
        .Bind(11, user.xp)
        .Bind(12, user.settings.sound)
        .Bind(13, user.settings.music)
        .Bind(14, user.settings.vibration)
        .Bind(15, user.settings.messages)
        .Bind(16, user.settings.language)
        .Run();
    _db.Prepare("INSERT INTO economy (user_id) VALUES (?1)").Bind(1, user.id).Run();
    tx.Commit();
}

void GameStore::UpdateProfile(std::string_view userId, std::string_view name, std::string_view avatarUrl,
                              std::int64_t lastLoginMs) {
    _db.Prepare("UPDATE users SET name = ?2, avatar_url = ?3, last_login_ms = ?4 WHERE id = ?1")
        .Bind(1, userId)
        .Bind(2, name)
        .Bind(3, avatarUrl)
        .Bind(4, lastLoginMs)
        .Run();
}

void GameStore::UpdateSettings(std::string_view userId, const UserSettings& settings) {
    _db.Prepare("UPDATE users SET sound = ?2, music = ?3, vibration = ?4, messages = ?5, language = ?6 WHERE "
                "id = ?1")
        .Bind(1, userId)
        .Bind(2, settings.sound)
        .Bind(3, settings.music)
        .Bind(4, settings.vibration)
        .Bind(5, settings.messages)
        .Bind(6, settings.language)
        .Run();
}

void GameStore::SetLevel(std::string_view userId, int level, int xp) {
    _db.Prepare("UPDATE users SET level = ?2, xp = ?3 WHERE id = ?1")
        .Bind(1, userId)
        .Bind(2, level)
        .Bind(3, xp)
        .Run();
}

void GameStore::AddStatistics(std::string_view userId, const Statistics& delta) {
    _db.Prepare("UPDATE users SET wins = wins + ?2, loses = loses + ?3, outs = outs + ?4, draws = draws + ?5 "
                "WHERE id = ?1")
        .Bind(1, userId)
        .Bind(2, delta.wins)
        .Bind(3, delta.loses)
        .Bind(4, delta.outs)
        .Bind(5, delta.draws)
        .Run();
}

bool GameStore::ChangeCurrency(std::string_view userId, Currency currency, std::int64_t delta,
                               std::string_view reason, std::string_view reference, std::int64_t nowMs) {
    const std::string column(CurrencyName(currency));
    Transaction tx(_db);
    std::int64_t balance = 0;
    {
        auto row = _db.Prepare("SELECT " + column + " FROM users WHERE id = ?1");
        row.Bind(1, userId);
        if (!row.Step()) {
            return false;
        }
        balance = row.Int(0);
    }
    if (balance + delta < 0) {
        return false;
    }
    _db.Prepare("UPDATE users SET " + column + " = " + column + " + ?2 WHERE id = ?1")
        .Bind(1, userId)
        .Bind(2, delta)
        .Run();
    _db.Prepare(
           "INSERT INTO ledger (user_id, currency, amount, balance_after, reason, reference, at_ms) VALUES "
           "(?1, ?2, ?3, ?4, ?5, ?6, ?7)")
        .Bind(1, userId)
        .Bind(2, CurrencyName(currency))
        .Bind(3, delta)
        .Bind(4, balance + delta)
        .Bind(5, reason)
        .Bind(6, reference)
        .Bind(7, nowMs)
        .Run();
    tx.Commit();
    return true;
}

Currencies GameStore::Balance(std::string_view userId) {
    auto row = _db.Prepare("SELECT gold, silver, crystal FROM users WHERE id = ?1");
    row.Bind(1, userId);
    if (!row.Step()) {
        return {};
    }
    return {row.Int(0), row.Int(1), row.Int(2)};
}

EconomyState GameStore::LoadEconomy(std::string_view userId) {
    auto row =
        _db.Prepare("SELECT wheel_rolled_ms, wheel_segment, video_viewed_ms, rate_offer_shown, rating, "
                    "discount_until_ms, discount_multiplier, video_claims, wheel_claims FROM economy WHERE "
                    "user_id = ?1");
    row.Bind(1, userId);
    EconomyState state;
    if (row.Step()) {
        state.wheelRolledAtMs = row.Int(0);
        state.wheelSegment = static_cast<int>(row.Int(1));
        state.videoViewedAtMs = row.Int(2);
        state.rateOfferShown = row.Int(3) != 0;
        state.rating = static_cast<int>(row.Int(4));
        state.discountUntilMs = row.Int(5);
        state.discountMultiplier = static_cast<int>(row.Int(6));
        state.videoClaims = static_cast<int>(row.Int(7));
        state.wheelClaims = static_cast<int>(row.Int(8));
    }
    return state;
}

void GameStore::SaveEconomy(std::string_view userId, const EconomyState& state) {
    _db.Prepare(
           "INSERT INTO economy (user_id, wheel_rolled_ms, wheel_segment, video_viewed_ms, rate_offer_shown, "
           "rating, discount_until_ms, discount_multiplier, video_claims, wheel_claims) VALUES (?1, ?2, ?3, "
           "?4, ?5, ?6, ?7, ?8, ?9, ?10) ON CONFLICT(user_id) DO UPDATE SET wheel_rolled_ms = ?2, "
           "wheel_segment = ?3, video_viewed_ms = ?4, rate_offer_shown = ?5, rating = ?6, discount_until_ms "
           "= "
           "?7, discount_multiplier = ?8, video_claims = ?9, wheel_claims = ?10")
        .Bind(1, userId)
        .Bind(2, state.wheelRolledAtMs)
        .Bind(3, state.wheelSegment)
        .Bind(4, state.videoViewedAtMs)
        .Bind(5, state.rateOfferShown)
        .Bind(6, state.rating)
        .Bind(7, state.discountUntilMs)
        .Bind(8, state.discountMultiplier)
        .Bind(9, state.videoClaims)
        .Bind(10, state.wheelClaims)
        .Run();
}

bool GameStore::Claim(std::string_view userId, std::string_view key, std::int64_t nowMs) {
    _db.Prepare("INSERT INTO claims (user_id, claim_key, at_ms) VALUES (?1, ?2, ?3) ON CONFLICT DO NOTHING")
        .Bind(1, userId)
        .Bind(2, key)
        .Bind(3, nowMs)
        .Run();
    return _db.Changes() == 1;
}

void GameStore::AddReward(std::string_view userId, std::string_view kind, std::string_view name, int level,
                          const std::vector<Prize>& prizes, std::int64_t nowMs) {
    _db.Prepare("INSERT INTO rewards (user_id, kind, name, level, prizes, created_ms) VALUES (?1, ?2, ?3, "
                "?4, ?5, ?6)")
        .Bind(1, userId)
        .Bind(2, kind)
        .Bind(3, name)
        .Bind(4, level)
        .Bind(5, PrizesToText(prizes))
        .Bind(6, nowMs)
        .Run();
}

std::vector<PendingReward> GameStore::PendingRewards(std::string_view userId, std::string_view kind) {
    auto row =
        _db.Prepare("SELECT id, kind, name, level, prizes FROM rewards WHERE user_id = ?1 AND kind = ?2 AND "
                    "delivered_ms IS NULL ORDER BY id");
    row.Bind(1, userId).Bind(2, kind);
    std::vector<PendingReward> rewards;
    while (row.Step()) {
        rewards.push_back({row.Int(0), row.Text(1), row.Text(2), static_cast<int>(row.Int(3)),
                           PrizesFromText(row.Text(4))});
    }
    return rewards;
}

bool GameStore::MarkRewardDelivered(std::int64_t rewardId, std::int64_t nowMs) {
    _db.Prepare("UPDATE rewards SET delivered_ms = ?2 WHERE id = ?1 AND delivered_ms IS NULL")
        .Bind(1, rewardId)
        .Bind(2, nowMs)
        .Run();
    return _db.Changes() == 1;
}

void GameStore::AddOffer(std::string_view userId, int type, std::int64_t nowMs) {
    _db.Prepare("INSERT INTO offers (user_id, type, created_ms) VALUES (?1, ?2, ?3)")
        .Bind(1, userId)
        .Bind(2, type)
        .Bind(3, nowMs)
        .Run();
}

std::optional<PendingOffer> GameStore::NextOffer(std::string_view userId) {
    auto row = _db.Prepare(
        "SELECT id, type FROM offers WHERE user_id = ?1 AND delivered_ms IS NULL ORDER BY id LIMIT 1");
    row.Bind(1, userId);
    if (!row.Step()) {
        return std::nullopt;
    }
    return PendingOffer{row.Int(0), static_cast<int>(row.Int(1))};
}

bool GameStore::TakeOffer(std::int64_t offerId, std::int64_t nowMs) {
    _db.Prepare("UPDATE offers SET delivered_ms = ?2 WHERE id = ?1 AND delivered_ms IS NULL")
        .Bind(1, offerId)
        .Bind(2, nowMs)
        .Run();
    return _db.Changes() == 1;
}

void GameStore::CreateGame(std::string_view gameId, std::string_view roomType, Currency currency,
                           std::int64_t stake, std::int64_t nowMs) {
    _db.Prepare("INSERT INTO games (id, room_type, currency, stake, state, created_ms) VALUES "
                "(?1, ?2, ?3, ?4, 'waiting', ?5)")
        .Bind(1, gameId)
        .Bind(2, roomType)
        .Bind(3, CurrencyName(currency))
        .Bind(4, stake)
        .Bind(5, nowMs)
        .Run();
}

void GameStore::SetGameState(std::string_view gameId, std::string_view state, std::int64_t nowMs) {
    const bool ended = state == "finished" || state == "aborted";
    _db.Prepare("UPDATE games SET state = ?2, ended_ms = ?3 WHERE id = ?1")
        .Bind(1, gameId)
        .Bind(2, state)
        .Bind(3, ended ? std::optional<std::int64_t>(nowMs) : std::nullopt)
        .Run();
}

void GameStore::RecordDeal(std::string_view gameId, std::string_view seats, std::string_view dealHash) {
    _db.Prepare("UPDATE games SET seats = ?2, deal_hash = ?3 WHERE id = ?1")
        .Bind(1, gameId)
        .Bind(2, seats)
        .Bind(3, dealHash)
        .Run();
}

void GameStore::RecordReveal(std::string_view gameId, std::string_view seed, std::string_view salt,
                             std::string_view moves) {
    _db.Prepare("UPDATE games SET deal_seed = ?2, deal_salt = ?3, moves = ?4 WHERE id = ?1")
        .Bind(1, gameId)
        .Bind(2, seed)
        .Bind(3, salt)
        .Bind(4, moves)
        .Run();
}

std::optional<DealRecord> GameStore::FindDeal(std::string_view gameId) {
    auto row = _db.Prepare("SELECT seats, deal_hash, deal_seed, deal_salt, moves FROM games WHERE id = ?1");
    row.Bind(1, gameId);
    if (!row.Step()) {
        return std::nullopt;
    }
    DealRecord record;
    record.seats = row.Text(0);
    record.dealHash = row.Text(1);
    record.seed = row.Text(2);
    record.salt = row.Text(3);
    record.moves = row.Text(4);
    return record;
}

std::optional<std::string> GameStore::GameState(std::string_view gameId) {
    auto row = _db.Prepare("SELECT state FROM games WHERE id = ?1");
    row.Bind(1, gameId);
    if (!row.Step()) {
        return std::nullopt;
    }
    return row.Text(0);
}

void GameStore::AddStake(const Stake& stake, std::int64_t nowMs) {
    // A seat given back before the game started may be taken again by the same player.
    _db.Prepare(
           "INSERT INTO stakes (game_id, seat_id, user_id, currency, amount, state, prize, at_ms) VALUES "
           "(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8) ON CONFLICT(game_id, seat_id) DO UPDATE SET user_id = ?3, "
           "currency = ?4, amount = ?5, state = ?6, prize = ?7, at_ms = ?8 WHERE state = 'refunded'")
        .Bind(1, stake.gameId)
        .Bind(2, stake.seatId)
        .Bind(3, stake.userId)
        .Bind(4, CurrencyName(stake.currency))
        .Bind(5, stake.amount)
        .Bind(6, stake.state)
        .Bind(7, stake.prize)
        .Bind(8, nowMs)
        .Run();
}

namespace {
Stake ReadStake(Statement& row) {
    Stake stake;
    stake.gameId = row.Text(0);
    stake.seatId = row.Text(1);
    if (!row.IsNull(2)) {
        stake.userId = row.Text(2);
    }
    stake.currency = ParseCurrency(row.Text(3)).value_or(Currency::Gold);
    stake.amount = row.Int(4);
    stake.state = row.Text(5);
    stake.prize = row.Int(6);
    return stake;
}
} // namespace

std::optional<Stake> GameStore::FindStake(std::string_view gameId, std::string_view seatId) {
    auto row = _db.Prepare("SELECT game_id, seat_id, user_id, currency, amount, state, prize FROM stakes "
                           "WHERE game_id = ?1 AND seat_id = ?2");
    row.Bind(1, gameId).Bind(2, seatId);
    if (!row.Step()) {
        return std::nullopt;
    }
    return ReadStake(row);
}

std::vector<Stake> GameStore::Stakes(std::string_view gameId) {
    auto row = _db.Prepare("SELECT game_id, seat_id, user_id, currency, amount, state, prize FROM stakes "
                           "WHERE game_id = ?1 ORDER BY at_ms, seat_id");
    row.Bind(1, gameId);
    std::vector<Stake> stakes;
    while (row.Step()) {
        stakes.push_back(ReadStake(row));
    }
    return stakes;
}

void GameStore::SetStake(std::string_view gameId, std::string_view seatId, std::string_view state,
                         std::int64_t prize) {
    _db.Prepare("UPDATE stakes SET state = ?3, prize = ?4 WHERE game_id = ?1 AND seat_id = ?2")
        .Bind(1, gameId)
        .Bind(2, seatId)
        .Bind(3, state)
        .Bind(4, prize)
        .Run();
}

void GameStore::AddHouseEntry(std::string_view gameId, Currency currency, std::int64_t amount,
                              std::string_view reason, std::int64_t nowMs) {
    if (amount == 0) {
        return;
    }
    _db.Prepare(
           "INSERT INTO house_ledger (game_id, currency, amount, reason, at_ms) VALUES (?1, ?2, ?3, ?4, ?5)")
        .Bind(1, gameId)
        .Bind(2, CurrencyName(currency))
        .Bind(3, amount)
        .Bind(4, reason)
        .Bind(5, nowMs)
        .Run();
}

RecoveryReport GameStore::RecoverUnfinishedGames(std::int64_t nowMs) {
    RecoveryReport report;
    Transaction tx(_db);
    std::vector<std::pair<std::string, Currency>> games;
    {
        auto row =
            _db.Prepare("SELECT id, currency FROM games WHERE state IN ('waiting', 'running') ORDER BY id");
        while (row.Step()) {
            games.emplace_back(row.Text(0), ParseCurrency(row.Text(1)).value_or(Currency::Gold));
        }
    }
    for (const auto& [gameId, currency] : games) {
        std::int64_t pot = 0;
        std::int64_t paidOut = 0;
        for (const Stake& stake : Stakes(gameId)) {
            if (stake.state == "refunded") {
                continue;
            }
            pot += stake.amount;
            paidOut += stake.prize;
            if (stake.state == "held" && stake.userId) {
                if (ChangeCurrency(*stake.userId, stake.currency, stake.amount, LedgerReason::Refund, gameId,
                                   nowMs)) {
                    paidOut += stake.amount;
                    report.refundedStakes += 1;
                    report.refunded[stake.currency] += stake.amount;
                }
                SetStake(gameId, stake.seatId, "refunded", stake.prize);
            } else if (stake.state == "held") {
                SetStake(gameId, stake.seatId, "refunded", stake.prize);
            }
        }
        // The pot must end empty: the house takes what is left, or pays what was paid out beyond it.
        AddHouseEntry(gameId, currency, pot - paidOut, "abort", nowMs);
        SetGameState(gameId, "aborted", nowMs);
        report.games += 1;
    }
    tx.Commit();
    return report;
}

Currencies GameStore::SumOfBalances() {
    auto row =
        _db.Prepare("SELECT COALESCE(SUM(gold), 0), COALESCE(SUM(silver), 0), COALESCE(SUM(crystal), 0) "
                    "FROM users");
    row.Step();
    return {row.Int(0), row.Int(1), row.Int(2)};
}

Currencies GameStore::SumOfLedger(std::optional<std::string_view> userId) {
    if (userId) {
        auto row =
            _db.Prepare("SELECT currency, SUM(amount) FROM ledger WHERE user_id = ?1 GROUP BY currency");
        row.Bind(1, *userId);
        return SumByCurrency(row);
    }
    auto row = _db.Prepare("SELECT currency, SUM(amount) FROM ledger GROUP BY currency");
    return SumByCurrency(row);
}

Currencies GameStore::SumOfGrants() {
    std::string sql = "SELECT currency, SUM(amount) FROM ledger WHERE reason IN (";
    for (std::size_t i = 0; i < std::size(LedgerReason::Grants); ++i) {
        sql += (i ? ", ?" : "?") + std::to_string(i + 1);
    }
    sql += ") GROUP BY currency";
    auto row = _db.Prepare(sql);
    for (std::size_t i = 0; i < std::size(LedgerReason::Grants); ++i) {
        row.Bind(static_cast<int>(i + 1), LedgerReason::Grants[i]);
    }
    return SumByCurrency(row);
}

Currencies GameStore::SumOfHouse() {
    auto row = _db.Prepare("SELECT currency, SUM(amount) FROM house_ledger GROUP BY currency");
    return SumByCurrency(row);
}

int GameStore::UserCount() {
    auto row = _db.Prepare("SELECT COUNT(*) FROM users");
    row.Step();
    return static_cast<int>(row.Int(0));
}

} // namespace cardroom::server::storage
