#pragma once

#include "server/api/EconomyRules.h"
#include "server/rules/Random.h"
#include "server/storage/Store.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cardroom::server::api {

// Why a player may not sit down at a table (AllowPlayBody.message when allowPlay is false).
enum class EntryRefusal : int {
    None = 0,
    NotEnoughGold = 1,
    LevelTooLow = 2,
    NotEnoughSilver = 3,
    AlreadyPlaying = 4,
    UnknownRoom = 5,
};

struct SignInResult {
    storage::User user;
    bool isNewUser = false;
};

struct WheelState {
    bool allowed = false;
    int segment = 0;
};

struct VideoState {
    bool available = false;
    std::int64_t remainingMs = 0;
};

// A debug trigger's outcome: what it did, or why it refused.
struct TriggerResult {
    bool done = false;
    std::string detail; // "level 4", or the reason of a refusal
};

// The index of the winning sector: each sector's chance is its weight over the sum of the weights (sectors
// of weight 0 or below never win). An empty wheel gives 0.
std::size_t DrawSector(std::span<const WheelSector> sectors, rules::Random& random);

// What one seat got out of a game.
struct SeatSettlement {
    std::int64_t prize = 0;
    int xp = 0;
    bool isWinner = false;
};

// The economy: sign-in, grants, the free rewards, experience and levels, and the money of the tables (stakes,
// the pot and its split). Every operation that changes a balance goes through the store's ledger and runs in
// one transaction. Every free grant (a viewing, a spin, a level-up, a notification) also claims its key
// (IGameStore::Claim) in that transaction, so it is paid once however often or however concurrently it is
// asked for. Works on the game strand.
class Economy {
public:
    // Wall-clock milliseconds since the Unix epoch.
    using NowFn = std::function<std::int64_t()>;

    // `seed` makes the wheel's draws reproducible (tests only); without one the generator is seeded with 256
    // bits from the operating system's entropy.
    // Rules with a problem (EconomyRules::Problem) are refused with std::invalid_argument.
    Economy(storage::IGameStore& store, EconomyRules rules, NowFn now,
            std::optional<std::uint64_t> seed = std::nullopt);

    const EconomyRules& Rules() const { return _rules; }
    storage::IGameStore& Store() { return _store; }
    std::int64_t NowMs() const { return _now(); }

    // The stable user id of an identity: a hash of the zone and the provider's user id (or of the token when
    // the provider gave no user id), as hexadecimal text (safe inside channel names).
    static std::string DeriveUserId(std::string_view zone, std::string_view externalId);
    // Signs in (creating the user on the first sign-in: starting currencies, level 1, default settings and
    // the registration notification). Refuses an identity without zone or without both uid and token
    // (nullopt).
    std::optional<SignInResult> SignIn(std::string_view zone, std::string_view uid,
                                       std::string_view accessToken, std::string_view name,
                                       std::string_view avatarUrl);

    // Grants prizes (currencies through the ledger, "xp" as experience).
    void Grant(std::string_view userId, const std::vector<storage::Prize>& prizes, std::string_view reason,
               std::string_view reference);
    // Adds experience; every level reached becomes a pending level-up with its prizes. Returns the levels
    // gained.
    int AddExperience(std::string_view userId, int xp);
    // Hands out the pending rewards of a kind ("levelup", "notification"), granting each one's prizes once.
    // A reward already handed out (by a request that came first) is not in the answer.
    std::vector<storage::PendingReward> DeliverRewards(std::string_view userId, std::string_view kind);

    WheelState Wheel(std::string_view userId);
    // Grants the winning sector of an allowed spin and ends today's spin; nullopt when no spin is allowed
    // (today's was taken, by this request's twin or earlier).
    std::optional<WheelSector> RollWheel(std::string_view userId);
    // The discount multiplier of the store packs now (1 when none runs).
    int StoreMultiplier(std::string_view userId);

    VideoState Video(std::string_view userId);
    // The prizes of a viewing, granted once per cooldown; nullopt while the cooldown runs.
    std::optional<std::vector<storage::Prize>> ViewVideo(std::string_view userId);

    // The offer for the lobby: an offer triggered for the user, once; else rate-us (1) once, after a game,
    // when enough games were played; otherwise 0.
    int Offer(std::string_view userId, std::string_view action);
    bool Rate(std::string_view userId, int stars);
    // The debug operations: "gold" (+10000 gold), "setWheel" (a spin is allowed again), "setVideo" (the video
    // cooldown ends), and the triggers below: "levelUp" (`value` levels, 1 when 0), "notification" (an
    // "adminGift" of `value` gold, the default gift when 0), "offer" (of type `value`, rate-us when 0).
    // False for another type, a value out of range or an unknown user.
    bool DebugSet(std::string_view userId, std::string_view type, int value);

    // Debug triggers, so that each lobby pop-up can be shown on demand.
    // The user gains exactly the experience that reaches `levels` more levels (1 to 10; the pending level-ups
    // and their prizes follow as for experience from games).
    TriggerResult TriggerLevelUp(std::string_view userId, int levels);
    // A pending notification `name` (one of the client's notification names) with its prizes (1 to 4 of
    // "gold", "silver", "crystal", "xp", each 1 to kMaxDebugPrize).
    TriggerResult TriggerNotification(std::string_view userId, std::string_view name,
                                      const std::vector<storage::Prize>& prizes);
    // An offer of `type` (1 to 4) that the next "getOffers" hands out.
    TriggerResult TriggerOffer(std::string_view userId, int type);
    static constexpr int kMaxDebugPrize = 1'000'000;

    // Tables.
    EntryRefusal CheckEntry(std::string_view userId, const RoomRule& room);
    // Takes the stake of a person into the game's pot. False (nothing taken) when the balance is short.
    bool TakeStake(std::string_view userId, std::string_view gameId, const RoomRule& room);
    // Gives a held stake back (a table left before its game started).
    void RefundStake(std::string_view gameId, std::string_view seatId);
    // The house pays a bot's stake into the pot.
    void PayBotStake(std::string_view gameId, std::string_view seatId, const RoomRule& room);
    // A person left a running game: the stake stays in the pot and the game counts as an "out".
    void ForfeitStake(std::string_view gameId, std::string_view userId);
    // The seat finished at `position`, sharing it with `sharedBy` players, at a table of `seatCount`. A
    // person (personId set) gets the prize, the statistics and the experience; the prize of a bot's seat (or
    // of a seat whose person left) goes to the house.
    SeatSettlement SettleSeat(std::string_view gameId, std::string_view seatId,
                              std::optional<std::string_view> personId, int position, int sharedBy,
                              int seatCount, const RoomRule& room);
    // The game is over: the house takes what is left in the pot (the rake and the rounding).
    void CloseGame(std::string_view gameId, const RoomRule& room);

    // The pot's share of a finishing position (see server/README.md).
    static std::int64_t PrizeOf(std::int64_t pot, int rakePercent, int position, int sharedBy, int seatCount);
    int ExperienceOf(int position, int sharedBy, int seatCount, const RoomRule& room) const;

private:
    storage::IGameStore& _store;
    EconomyRules _rules;
    NowFn _now;
    rules::Random _random;
};

} // namespace cardroom::server::api
