/*
 * Turns player actions into balance, level and reward changes in the store, and splits a table's
 * pot when its game ends. Level-ups and notifications are filed as pending rewards that
 * DeliverRewards pays later, while wheel gold and video prizes are paid at once through Grant. The
 * wheel and the video keep their progress in the user's economy state, whose claim counters number
 * the claim keys. At a table, TakeStake and PayBotStake come first, then SettleSeat per seat, then
 * CloseGame; the state of a stake record decides what a later step may still do with it.
 * Transactions nest, since RollWheel, SettleSeat and others call methods that open their own.
 */
#include "server/api/Economy.h"

#include "engine/log/Log.h"

#include <openssl/evp.h>
#include <sodium.h>

#include <algorithm>
#include <stdexcept>

namespace cardroom::server::api {

using storage::Currency;
using storage::Prize;
using storage::StoreTransaction;
using storage::LedgerReason::Debug;

namespace {

// Dividing epoch milliseconds by this gives a UTC day number, which is how SpinAllowed compares
// dates.
constexpr std::int64_t kDayMs = 24LL * 60 * 60 * 1000;
// Written by AddExperience and matched in DeliverRewards, so callers must pass exactly this text
// as the kind.
constexpr std::string_view kLevelup = "levelup";
constexpr std::string_view kNotification = "notification";

// The 32-byte digest becomes 64 lowercase hex characters. User ids and token identities are built
// from this text, so its format must stay stable.
std::string Sha256Hex(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: byte 0xa7 becomes "a7".
        hex.push_back(kHex[digest[i] >> 4]);
        hex.push_back(kHex[digest[i] & 0x0f]);
    }
    return hex;
}

// A spin is allowed once per calendar day (UTC).
bool SpinAllowed(const storage::EconomyState& state, std::int64_t nowMs) {
    // Zero stands for "never rolled" and is also what DebugSet writes to free the wheel. A roll at
    // 23:59 UTC allows another at 00:01, because only the day numbers are compared, not the hours
    // between.
    return state.wheelRolledAtMs == 0 || state.wheelRolledAtMs / kDayMs != nowMs / kDayMs;
}

// 256 bits from the operating system's entropy (libsodium reads getrandom), or the tests' fixed number.
rules::Random MakeRandom(std::optional<std::uint64_t> seed) {
    if (seed) {
        return rules::Random(*seed);
    }
    // sodium_init returns 1 when the library is already initialised, so only a negative result is
    // a failure and building a second Economy works.
    if (sodium_init() < 0) {
        throw std::runtime_error("libsodium could not be initialised");
    }
    rules::DealSeed bytes;
    randombytes_buf(bytes.bytes.data(), bytes.bytes.size());
    return rules::Random(bytes);
}

// The names TriggerNotification accepts. SignIn files "registration" directly, without passing
// through that check.
constexpr std::string_view kNotificationNames[] = {"registration", "offer", "adminGift"};

} // namespace

// Picks a number below the total weight and walks the sectors, subtracting weights until the pick
// falls inside one. With weights 5, 0, 3 a pick of 5 leaves 0 after the first sector, cannot fall
// into the second (0 < 0 is false) and lands on index 2.
std::size_t DrawSector(std::span<const WheelSector> sectors, rules::Random& random) {
    std::uint64_t total = 0;
    for (const WheelSector& sector : sectors) {
        // A negative weight must be clamped before the cast, or it would wrap to a huge unsigned
        // number. The loop below clamps the same way, so both see the same total.
        total += static_cast<std::uint64_t>(std::max(0, sector.weight));
    }
    // Also covers an empty span, so the size() - 1 at the end cannot wrap around.
    if (total == 0) {
        return 0;
    }
    std::uint64_t pick = random.Below(total);
    for (std::size_t i = 0; i < sectors.size(); ++i) {
        const auto weight = static_cast<std::uint64_t>(std::max(0, sectors[i].weight));
        if (pick < weight) {
            return i;
        }
        pick -= weight;
    }
    return sectors.size() - 1;
}

Economy::Economy(storage::IGameStore& store, EconomyRules rules, NowFn now, std::optional<std::uint64_t> seed)
    : _store(store), _rules(std::move(rules)), _now(std::move(now)), _random(MakeRandom(seed)) {
    // Checks the member, not the parameter, which has been moved from by now.
    if (auto problem = _rules.Problem()) {
        throw std::invalid_argument("The economy's rules are unusable: " + *problem);
    }
}

// The newline keeps pairs such as ("ab", "c") and ("a", "bc") from hashing the same text. The
// first 24 hex characters keep 96 bits of the digest.
std::string Economy::DeriveUserId(std::string_view zone, std::string_view externalId) {
    std::string key(zone);
    key += '\n';
    key += externalId;
    return Sha256Hex(key).substr(0, 24);
}

std::optional<SignInResult> Economy::SignIn(std::string_view zone, std::string_view uid,
                                            std::string_view accessToken, std::string_view name,
                                            std::string_view avatarUrl) {
    if (zone.empty() || (uid.empty() && accessToken.empty())) {
        return std::nullopt;
    }
    // Without a provider user id (Apple sends none) the token itself identifies the player; only its hash is
    // kept.
    const std::string externalId = !uid.empty() ? std::string(uid) : "token:" + Sha256Hex(accessToken);
    // One clock reading serves the whole sign-in, so the creation time, first login, starting
    // currencies and registration reward carry the same time.
    const std::int64_t now = NowMs();
    StoreTransaction tx(_store);
    if (auto user = _store.FindUserByIdentity(zone, externalId)) {
        // A sign-in without a name or avatar keeps the stored one instead of blanking it.
        const std::string newName = name.empty() ? user->name : std::string(name);
        const std::string newAvatar = avatarUrl.empty() ? user->avatarUrl : std::string(avatarUrl);
        _store.UpdateProfile(user->id, newName, newAvatar, now);
        tx.Commit();
        // The loaded record predates the update, so the new values are copied in for the answer.
        user->name = newName;
        user->avatarUrl = newAvatar;
        return SignInResult{std::move(*user), false};
    }
    storage::User user;
    user.id = DeriveUserId(zone, externalId);
    user.zone = zone;
    user.externalId = externalId;
    // Uses the start of the derived id, so an id beginning with 3fa9 gives "Player 3fa9".
    user.name = name.empty() ? "Player " + user.id.substr(0, 4) : std::string(name);
    user.avatarUrl = avatarUrl;
    user.createdAtMs = now;
    user.lastLoginMs = now;
    // The user has to exist before the currency changes and the reward below refer to its id.
    _store.CreateUser(user);
    for (const Currency currency : storage::kAllCurrencies) {
        // A starting amount of zero leaves no entry in the ledger.
        if (_rules.starting[currency] > 0) {
            _store.ChangeCurrency(user.id, currency, _rules.starting[currency], storage::LedgerReason::Start,
                                  "", now);
        }
    }
    // The gift is only filed here; its prizes reach the balance when DeliverRewards runs for
    // notifications.
    _store.AddReward(user.id, kNotification, "registration", 0, _rules.registrationGift, now);
    tx.Commit();
    // Read back from the store because the local record does not carry the starting currencies
    // granted above.
    auto created = _store.FindUser(user.id);
    return SignInResult{std::move(*created), true};
}

// Handles the prizes one by one: amounts of zero or below are skipped, and an unknown kind is
// logged without stopping the rest. It claims no key itself, so callers that must pay once claim
// before calling.
void Economy::Grant(std::string_view userId, const std::vector<Prize>& prizes, std::string_view reason,
                    std::string_view reference) {
    StoreTransaction tx(_store);
    for (const Prize& prize : prizes) {
        if (prize.amount <= 0) {
            continue;
        }
        if (prize.type == "xp") {
            // Levels reached this way are not paid here; AddExperience files them as pending
            // level-ups.
            AddExperience(userId, prize.amount);
        } else if (auto currency = storage::ParseCurrency(prize.type)) {
            _store.ChangeCurrency(userId, *currency, prize.amount, reason, reference, NowMs());
        } else {
            engine::Log::Warning("Economy: a prize of unknown kind \"" + prize.type + "\" was not granted");
        }
    }
    tx.Commit();
}

// Stored xp counts only the points inside the current level, and EdgeOf(level) is what it takes to
// leave that level. With edges 100 and 200, a level 1 player holding 50 who gains 300 has 350,
// pays 100 for level 2 and 200 for level 3, and keeps 50; the result is 2.
int Economy::AddExperience(std::string_view userId, int xp) {
    auto user = _store.FindUser(userId);
    if (!user || xp <= 0) {
        return 0;
    }
    StoreTransaction tx(_store);
    int level = user->level;
    int points = user->xp + xp;
    int gained = 0;
    while (level < _rules.maxLevel && points >= _rules.EdgeOf(level)) {
        points -= _rules.EdgeOf(level);
        ++level;
        ++gained;
        // Runs after the increment, so the reward belongs to the level just reached, not the one
        // left.
        _store.AddReward(userId, kLevelup, "", level, _rules.LevelupPrizes(level), NowMs());
    }
    if (level >= _rules.maxLevel) {
        // At the last level points stop at its edge and the surplus is dropped, so the stored
        // value cannot grow without bound.
        points = std::min(points, _rules.EdgeOf(level));
    }
    _store.SetLevel(userId, level, points);
    tx.Commit();
    return gained;
}

std::vector<storage::PendingReward> Economy::DeliverRewards(std::string_view userId, std::string_view kind) {
    StoreTransaction tx(_store);
    std::vector<storage::PendingReward> delivered;
    const std::string_view reason =
        kind == kLevelup ? storage::LedgerReason::Levelup : storage::LedgerReason::Notification;
    for (auto& reward : _store.PendingRewards(userId, kind)) {
        const std::string key = "reward:" + std::to_string(reward.id);
        // Two guards must both succeed before anything is paid: the reward's own delivered mark,
        // then the user's claim key. If the mark fails, the claim is not attempted.
        if (!_store.MarkRewardDelivered(reward.id, NowMs()) || !_store.Claim(userId, key, NowMs())) {
            engine::Log::Warning("Economy: " + key + " of user " + std::string(userId) +
                                 " was handed out already; not granted again");
            continue;
        }
        Grant(userId, reward.prizes, reason, key);
        // Moved only after Grant has read the prizes; moving earlier would leave it an emptied
        // list.
        delivered.push_back(std::move(reward));
    }
    tx.Commit();
    return delivered;
}

// Draws a sector only when a spin is allowed and no usable one is stored. RollWheel leaves -1 to
// ask for a new draw, and an index past the end, as after the wheel lost sectors, is redrawn too.
WheelState Economy::Wheel(std::string_view userId) {
    auto state = _store.LoadEconomy(userId);
    const bool allowed = SpinAllowed(state, NowMs());
    if (allowed &&
        (state.wheelSegment < 0 || static_cast<std::size_t>(state.wheelSegment) >= _rules.wheel.size()) &&
        !_rules.wheel.empty()) {
        // The outcome is fixed before the wheel is shown; asking again shows the same sector.
        state.wheelSegment = static_cast<int>(DrawSector(_rules.wheel, _random));
        _store.SaveEconomy(userId, state);
    }
    // Reports sector 0 instead of -1 when nothing is drawn, so the caller gets no negative index.
    // This means 0 alone does not prove a draw took place.
    return {allowed, std::max(state.wheelSegment, 0)};
}

std::optional<WheelSector> Economy::RollWheel(std::string_view userId) {
    StoreTransaction tx(_store);
    if (!_store.FindUser(userId)) {
        return std::nullopt;
    }
    // Settles the outcome first, drawing and saving one if the player never opened the wheel. The
    // state is loaded after this call so that it includes what Wheel saved.
    const WheelState wheel = Wheel(userId);
    // With an empty wheel Wheel still reports segment 0, which would make the at() below throw.
    if (!wheel.allowed || _rules.wheel.empty()) {
        return std::nullopt;
    }
    auto state = _store.LoadEconomy(userId);
    // The key numbers the spins instead of naming the day. After 3 claimed spins the next key is
    // "wheel:4", so a spin freed by DebugSet on the same day gets a fresh key.
    const std::string key = "wheel:" + std::to_string(state.wheelClaims + 1);
    if (!_store.Claim(userId, key, NowMs())) {
        engine::Log::Warning("Economy: " + key + " of user " + std::string(userId) + " was claimed already");
        return std::nullopt;
    }
    state.wheelClaims += 1;
    const WheelSector sector = _rules.wheel.at(static_cast<std::size_t>(wheel.segment));
    // Every sector type other than "gold" is treated as a store discount.
    if (sector.type == "gold") {
        Grant(userId, {{"gold", sector.gold}}, storage::LedgerReason::Wheel,
              key + " sector " + std::to_string(wheel.segment));
    } else {
        // Overwrites a discount still running, both its multiplier and its end; nothing is added
        // up.
        state.discountMultiplier = std::max(1, sector.multiplier);
        state.discountUntilMs =
            NowMs() + std::chrono::duration_cast<std::chrono::milliseconds>(_rules.discountDuration).count();
    }
    state.wheelRolledAtMs = NowMs();
    // Clears the used outcome so that the next allowed call to Wheel draws again.
    state.wheelSegment = -1;
    _store.SaveEconomy(userId, state);
    tx.Commit();
    return sector;
}

// An expired discount is not erased, just ignored: from the millisecond discountUntilMs is reached
// the multiplier is 1.
int Economy::StoreMultiplier(std::string_view userId) {
    const auto state = _store.LoadEconomy(userId);
    return state.discountUntilMs > NowMs() ? std::max(1, state.discountMultiplier) : 1;
}

// A viewing time of 0 means none yet, or a reset by DebugSet, and is ready at once. The cooldown's
// count is added directly to milliseconds, so it must be in that unit: viewed at 1,000,000 with a
// cooldown of 60,000, at 1,045,000 there are 15,000 left.
VideoState Economy::Video(std::string_view userId) {
    const auto state = _store.LoadEconomy(userId);
    const std::int64_t readyAt =
        state.videoViewedAtMs == 0 ? 0 : state.videoViewedAtMs + _rules.videoCooldown.count();
    const std::int64_t remaining = std::max<std::int64_t>(0, readyAt - NowMs());
    return {remaining == 0, remaining};
}

std::optional<std::vector<Prize>> Economy::ViewVideo(std::string_view userId) {
    StoreTransaction tx(_store);
    if (!_store.FindUser(userId) || !Video(userId).available) {
        return std::nullopt;
    }
    auto state = _store.LoadEconomy(userId);
    // Numbered like the wheel's keys, so a viewing after a cooldown reset does not collide with an
    // earlier claim.
    const std::string key = "video:" + std::to_string(state.videoClaims + 1);
    if (!_store.Claim(userId, key, NowMs())) {
        engine::Log::Warning("Economy: " + key + " of user " + std::string(userId) + " was claimed already");
        return std::nullopt;
    }
    state.videoClaims += 1;
    state.videoViewedAtMs = NowMs();
    _store.SaveEconomy(userId, state);
    Grant(userId, _rules.videoPrizes, storage::LedgerReason::Video, key);
    tx.Commit();
    return _rules.videoPrizes;
}

// Queued offers take precedence and are handed out one per call, whatever the action. Rate-us is
// considered only when none could be taken.
int Economy::Offer(std::string_view userId, std::string_view action) {
    auto user = _store.FindUser(userId);
    if (!user) {
        return 0;
    }
    {
        StoreTransaction tx(_store);
        if (auto offer = _store.NextOffer(userId); offer && _store.TakeOffer(offer->id, NowMs())) {
            tx.Commit();
            return offer->type;
        }
    }
    if (action != "afterGame") {
        return 0;
    }
    auto state = _store.LoadEconomy(userId);
    if (state.rateOfferShown || state.rating > 0 || user->statistics.Total() < _rules.rateOfferAfterGames) {
        return 0;
    }
    // Set when the pop-up is offered, not when it is answered, so a player who dismisses it is not
    // asked again by this path.
    state.rateOfferShown = true;
    _store.SaveEconomy(userId, state);
    return 1;
}

// A new rating replaces the earlier one. Any accepted value is above 0, which also stops Offer
// from proposing rate-us.
bool Economy::Rate(std::string_view userId, int stars) {
    // The rate-us pop-up sends the stars it shows plus one: 1 to 6.
    if (stars < 1 || stars > 6 || !_store.FindUser(userId)) {
        return false;
    }
    auto state = _store.LoadEconomy(userId);
    state.rating = stars;
    _store.SaveEconomy(userId, state);
    return true;
}

bool Economy::DebugSet(std::string_view userId, std::string_view type, int value) {
    if (!_store.FindUser(userId)) {
        return false;
    }
    if (type == "levelUp") {
        return TriggerLevelUp(userId, value == 0 ? 1 : value).done;
    }
    if (type == "notification") {
        // A negative value is passed on as it is and refused by TriggerNotification, whose minimum
        // amount is 1.
        return TriggerNotification(userId, "adminGift",
                                   value == 0 ? _rules.debugNotificationGift
                                              : std::vector<Prize>{{"gold", value}})
            .done;
    }
    if (type == "offer") {
        return TriggerOffer(userId, value == 0 ? 1 : value).done;
    }
    if (type == "gold") {
        // The client adds exactly 10000 to its own counter when this succeeds.
        return _store.ChangeCurrency(userId, Currency::Gold, 10'000, Debug, "customDataSet", NowMs());
    }
    auto state = _store.LoadEconomy(userId);
    if (type == "setWheel") {
        // Only the time is reset. A sector already drawn stays the next outcome, and the claim
        // counter keeps counting so the next key is unused.
        state.wheelRolledAtMs = 0;
    } else if (type == "setVideo") {
        state.videoViewedAtMs = 0;
    } else {
        return false;
    }
    _store.SaveEconomy(userId, state);
    return true;
}

TriggerResult Economy::TriggerLevelUp(std::string_view userId, int levels) {
    auto user = _store.FindUser(userId);
    if (!user) {
        return {false, "unknown user"};
    }
    if (levels < 1 || levels > 10) {
        return {false, "levels must be 1 to 10"};
    }
    // Passing the last level would hit the cap in AddExperience and gain fewer levels than asked,
    // so it is refused up front.
    if (user->level + levels > _rules.maxLevel) {
        return {false, "the user would pass the last level"};
    }
    // Sums the rest of the current level and the full edges of the levels between. At level 2 with
    // 50 points and edges of 200 and 300 for levels 2 and 3, two levels cost 150 + 300 = 450,
    // which ends exactly at level 4 with 0 points.
    int xp = _rules.EdgeOf(user->level) - user->xp;
    for (int level = user->level + 1; level < user->level + levels; ++level) {
        xp += _rules.EdgeOf(level);
    }
    StoreTransaction tx(_store);
    // AddExperience ignores amounts below 1, so a user whose points already stand at the edge
    // still needs 1 to move on.
    const int gained = AddExperience(userId, std::max(xp, 1));
    tx.Commit();
    return {gained == levels, "level " + std::to_string(user->level + gained)};
}

TriggerResult Economy::TriggerNotification(std::string_view userId, std::string_view name,
                                           const std::vector<Prize>& prizes) {
    if (!_store.FindUser(userId)) {
        return {false, "unknown user"};
    }
    if (std::find(std::begin(kNotificationNames), std::end(kNotificationNames), name) ==
        std::end(kNotificationNames)) {
        return {false, "unknown notification name"};
    }
    if (prizes.empty() || prizes.size() > 4) {
        return {false, "a notification carries 1 to 4 prizes"};
    }
    // All prizes are checked before the reward is filed, so one bad prize refuses the whole
    // notification.
    for (const Prize& prize : prizes) {
        if ((prize.type != "xp" && !storage::ParseCurrency(prize.type)) || prize.amount < 1 ||
            prize.amount > kMaxDebugPrize) {
            return {false,
                    "a prize must be gold, silver, crystal or xp, 1 to " + std::to_string(kMaxDebugPrize)};
        }
    }
    _store.AddReward(userId, kNotification, name, 0, prizes, NowMs());
    return {true, std::string(name)};
}

// Only queues the offer; Offer later takes it and returns this number to the caller.
TriggerResult Economy::TriggerOffer(std::string_view userId, int type) {
    if (!_store.FindUser(userId)) {
        return {false, "unknown user"};
    }
    if (type < 1 || type > 4) {
        return {false, "an offer type is 1 to 4"};
    }
    _store.AddOffer(userId, type, NowMs());
    return {true, "offer " + std::to_string(type)};
}

// Only reads; the stake is taken by TakeStake, which can still fail if the balance has dropped
// since. The balance is tested before the level, so a player short of both hears about the money.
// An unknown user is reported as UnknownRoom.
EntryRefusal Economy::CheckEntry(std::string_view userId, const RoomRule& room) {
    auto user = _store.FindUser(userId);
    if (!user) {
        return EntryRefusal::UnknownRoom;
    }
    if (user->currencies[room.currency] < room.stake) {
        return room.currency == Currency::Silver ? EntryRefusal::NotEnoughSilver
                                                 : EntryRefusal::NotEnoughGold;
    }
    if (user->level < room.minLevel) {
        return EntryRefusal::LevelTooLow;
    }
    return EntryRefusal::None;
}

bool Economy::TakeStake(std::string_view userId, std::string_view gameId, const RoomRule& room) {
    StoreTransaction tx(_store);
    // The debit comes first: if it is refused, no stake record is written and the pot never counts
    // money that was not paid.
    if (!_store.ChangeCurrency(userId, room.currency, -room.stake, storage::LedgerReason::Stake, gameId,
                               NowMs())) {
        return false;
    }
    // The user id fills both the seat and the user field, which is why ForfeitStake can look up a
    // person's stake by user id.
    _store.AddStake(
        {std::string(gameId), std::string(userId), std::string(userId), room.currency, room.stake, "held", 0},
        NowMs());
    tx.Commit();
    return true;
}

void Economy::RefundStake(std::string_view gameId, std::string_view seatId) {
    StoreTransaction tx(_store);
    auto stake = _store.FindStake(gameId, seatId);
    // Only a held stake goes back, so a repeated refund, or one after a forfeit or settlement,
    // changes nothing.
    if (!stake || stake->state != "held") {
        return;
    }
    // A stake without a user was paid by the house in PayBotStake, so the house gets it back.
    if (stake->userId) {
        _store.ChangeCurrency(*stake->userId, stake->currency, stake->amount, storage::LedgerReason::Refund,
                              gameId, NowMs());
    } else {
        _store.AddHouseEntry(gameId, stake->currency, stake->amount, "bot refund", NowMs());
    }
    _store.SetStake(gameId, seatId, "refunded", 0);
    tx.Commit();
}

void Economy::PayBotStake(std::string_view gameId, std::string_view seatId, const RoomRule& room) {
    StoreTransaction tx(_store);
    _store.AddStake(
        {std::string(gameId), std::string(seatId), std::nullopt, room.currency, room.stake, "held", 0},
        NowMs());
    // The negative entry balances the pot: a bot's stake of 100 costs the house 100, and the
    // seat's prize and the rake come back as positive entries.
    _store.AddHouseEntry(gameId, room.currency, -room.stake, "bot stake", NowMs());
    tx.Commit();
}

void Economy::ForfeitStake(std::string_view gameId, std::string_view userId) {
    StoreTransaction tx(_store);
    auto stake = _store.FindStake(gameId, userId);
    if (!stake || stake->state != "held") {
        return;
    }
    // SettleSeat leaves only refunded stakes out of the pot, so a forfeit one still counts, and
    // its seat can still be settled.
    _store.SetStake(gameId, userId, "forfeit", 0);
    _store.AddStatistics(userId, {0, 0, 1, 0});
    tx.Commit();
}

// With a pot of 400, a rake of 10 percent and 4 seats, 360 is split by weights 3, 2, 1, 0 into
// 180, 120, 60 and 0. Two players sharing first place cover weights 3 + 2 and get 360 * 5 / (2 *
// 6) = 150 each.
std::int64_t Economy::PrizeOf(std::int64_t pot, int rakePercent, int position, int sharedBy, int seatCount) {
    // Place q of n weighs n - q (the last place nothing); a shared position splits the weights of the places
    // it covers. The winners share what is left after the rake in proportion to their weights, rounded down.
    if (seatCount < 2 || position < 1 || sharedBy < 1) {
        return 0;
    }
    const std::int64_t distributable = pot - pot * rakePercent / 100;
    std::int64_t weights = 0;
    // Stops at the last seat, since places beyond it would bring in negative weights.
    for (int place = position; place < position + sharedBy && place <= seatCount; ++place) {
        weights += seatCount - place;
    }
    const std::int64_t totalWeight = static_cast<std::int64_t>(seatCount) * (seatCount - 1) / 2;
    // Multiplying before the single division loses less than one unit per seat; CloseGame books
    // that remainder for the house. The check for at least 2 seats keeps totalWeight above zero.
    return distributable * weights / (static_cast<std::int64_t>(sharedBy) * totalWeight);
}

int Economy::ExperienceOf(int position, int sharedBy, int seatCount, const RoomRule& room) const {
    // A shared position counts as last when it reaches the final place: at 4 seats, position 3
    // shared by 2 covers places 3 and 4. This is tested before first place, so a tie of the whole
    // table earns xpLast.
    const bool last = position + sharedBy - 1 >= seatCount;
    const int base = last ? _rules.xpLast : position == 1 ? _rules.xpFirst : _rules.xpWinner;
    return base * room.xpFactor;
}

SeatSettlement Economy::SettleSeat(std::string_view gameId, std::string_view seatId,
                                   std::optional<std::string_view> personId, int position, int sharedBy,
                                   int seatCount, const RoomRule& room) {
    StoreTransaction tx(_store);
    std::int64_t pot = 0;
    // Sums the original amounts, including those of seats settled already, so the order in which
    // seats are settled does not change the pot. The stakes must all be recorded before the first
    // settlement.
    for (const auto& stake : _store.Stakes(gameId)) {
        pot += stake.state == "refunded" ? 0 : stake.amount;
    }
    SeatSettlement result;
    const bool last = position + sharedBy - 1 >= seatCount;
    result.isWinner = !last;
    // A seat is settled once: a second settlement (or one of a seat whose stake went back) pays nothing.
    const auto own = _store.FindStake(gameId, seatId);
    if (own && own->state != "held" && own->state != "forfeit") {
        engine::Log::Warning("Economy: seat " + std::string(seatId) + " of game " + std::string(gameId) +
                             " is " + own->state + " already; not settled again");
        // A repeat reports the prize paid the first time but leaves xp at 0, because no experience
        // is added now.
        result.prize = own->state == "settled" ? own->prize : 0;
        return result;
    }
    result.prize = PrizeOf(pot, _rules.rakePercent, position, sharedBy, seatCount);
    if (personId) {
        if (result.prize > 0) {
            _store.ChangeCurrency(*personId, room.currency, result.prize, storage::LedgerReason::Prize,
                                  gameId, NowMs());
        }
        storage::Statistics delta;
        if (!last) {
            delta.wins = 1;
        } else if (sharedBy > 1) {
            // A shared last position counts as a draw even though it can still carry a prize:
            // sharing places 3 and 4 of 4 splits weight 1 between two seats.
            delta.draws = 1;
        } else {
            delta.loses = 1;
        }
        _store.AddStatistics(*personId, delta);
        result.xp = ExperienceOf(position, sharedBy, seatCount, room);
        AddExperience(*personId, result.xp);
    } else {
        _store.AddHouseEntry(gameId, room.currency, result.prize, "seat prize", NowMs());
    }
    // The recorded prize is what CloseGame subtracts and what a repeated settlement reports.
    _store.SetStake(gameId, seatId, "settled", result.prize);
    tx.Commit();
    return result;
}

// Must follow the last SettleSeat: an unsettled seat has no prize recorded yet, so its share would
// be booked as the house's. With four stakes of 100 and prizes of 180, 120, 60 and 0, the house
// gets 400 - 360 = 40.
void Economy::CloseGame(std::string_view gameId, const RoomRule& room) {
    StoreTransaction tx(_store);
    std::int64_t left = 0;
    for (const auto& stake : _store.Stakes(gameId)) {
        if (stake.state == "refunded") {
            continue;
        }
        // A single seat's difference may be negative, as for a winner paid more than the stake;
        // only the sum over the table matters.
        left += stake.amount - stake.prize;
    }
    _store.AddHouseEntry(gameId, room.currency, left, "rake", NowMs());
    _store.SetGameState(gameId, "finished", NowMs());
    tx.Commit();
}

} // namespace cardroom::server::api
