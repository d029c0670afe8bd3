#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cardroom::server::storage {

enum class Currency { Gold, Silver, Crystal };

inline constexpr Currency kAllCurrencies[] = {Currency::Gold, Currency::Silver, Currency::Crystal};

// "gold", "silver", "crystal": the reward kinds of the wire.
std::string_view CurrencyName(Currency currency);
std::optional<Currency> ParseCurrency(std::string_view name);

struct Currencies {
    std::int64_t gold = 0;
    std::int64_t silver = 0;
    std::int64_t crystal = 0;

    std::int64_t& operator[](Currency currency) {
        return currency == Currency::Gold ? gold : currency == Currency::Silver ? silver : crystal;
    }
    std::int64_t operator[](Currency currency) const {
        return currency == Currency::Gold ? gold : currency == Currency::Silver ? silver : crystal;
    }
    bool operator==(const Currencies&) const = default;
};

struct Statistics {
    int wins = 0;
    int loses = 0;
    int outs = 0;
    int draws = 0;

    int Total() const { return wins + loses + outs + draws; }
    bool operator==(const Statistics&) const = default;
};

struct UserSettings {
    bool sound = true;
    bool music = true;
    bool vibration = true;
    bool messages = true;
    std::string language = "en";

    bool operator==(const UserSettings&) const = default;
};

struct User {
    std::string id;
    std::string zone;
    std::string externalId;
    std::string name;
    std::string avatarUrl;
    std::string socialAvatarUrl;
    std::optional<std::string> gender;
    std::int64_t createdAtMs = 0;
    std::int64_t lastLoginMs = 0;
    Currencies currencies;
    int level = 1;
    int xp = 0; // experience inside the current level
    Statistics statistics;
    UserSettings settings;
};

// The per-user state of the free rewards and offers.
// A game's deal as stored: enough to recompute and check it (empty texts until they are known).
struct DealRecord {
    std::string seats;    // JSON array of seat ids in seat order
    std::string dealHash; // the commitment sent at the deal
    std::string seed;     // revealed when the game is over
    std::string salt;
    std::string moves; // JSON array of [seat, move type, card code or "", target code or ""]
};

struct EconomyState {
    std::int64_t wheelRolledAtMs = 0; // the last granted spin; 0: never
    int wheelSegment = -1;            // the winning sector chosen for the next spin; -1: none chosen yet
    std::int64_t videoViewedAtMs = 0; // the last rewarded viewing; 0: never
    bool rateOfferShown = false;
    int rating = 0;                   // the stars given through rate-us; 0: none
    std::int64_t discountUntilMs = 0; // a wheel discount on store packs runs until then
    int discountMultiplier = 1;
    // How many viewings and spins were granted: the next grant claims the key "video:<n + 1>" or
    // "wheel:<n + 1>" (IGameStore::Claim), so one state can pay out once.
    int videoClaims = 0;
    int wheelClaims = 0;

    bool operator==(const EconomyState&) const = default;
};

// One reward: a kind ("gold", "silver", "crystal", "xp") and an amount.
struct Prize {
    std::string type;
    int amount = 0;

    bool operator==(const Prize&) const = default;
};

// A level-up or a notification waiting to be shown; its prizes are granted when it is handed out.
struct PendingReward {
    std::int64_t id = 0;
    std::string kind; // "levelup" or "notification"
    std::string name; // the notification name ("registration"); empty for level-ups
    int level = 0;    // the level reached; 0 for notifications
    std::vector<Prize> prizes;
};

// An offer triggered for a user (the debug "offer" trigger), handed out once by "getOffers".
struct PendingOffer {
    std::int64_t id = 0;
    int type = 0; // the wire's offer type: 1 rate-us, 2 update, 3 web view, 4 view a video
};

// One seat's stake in a game's pot. Bots have no user; the house pays their stakes.
struct Stake {
    std::string gameId;
    std::string seatId;
    std::optional<std::string> userId;
    Currency currency = Currency::Gold;
    std::int64_t amount = 0;
    std::string state; // "held", "settled", "refunded"
    std::int64_t prize = 0;
};

// Why a balance changed, as the ledger records it.
namespace LedgerReason {
inline constexpr std::string_view Start = "start";               // starting currencies of a new user
inline constexpr std::string_view Registration = "registration"; // the registration gift
inline constexpr std::string_view Stake = "stake";               // a game's stake, into its pot
inline constexpr std::string_view Prize = "prize";               // a share of a game's pot
inline constexpr std::string_view Refund = "refund"; // a stake given back (table left early, server stopped)
inline constexpr std::string_view Wheel = "wheel";
inline constexpr std::string_view Video = "video";
inline constexpr std::string_view Levelup = "levelup";
inline constexpr std::string_view Notification = "notification";
inline constexpr std::string_view Debug = "debug";
// Reasons that create currency (everything else moves it between users and pots).
inline constexpr std::string_view Grants[] = {Start,   Registration, Wheel, Video,
                                              Levelup, Notification, Debug};
} // namespace LedgerReason

} // namespace cardroom::server::storage
