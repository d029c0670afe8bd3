/*
 * Answers the game client's HTTP requests by turning JSON bodies into calls on the economy and its
 * store, and their results into wire records. Register ties each route to a handler and an access
 * level. Every handler but SignIn begins with RequireBodyUser, returns its refusal if there is
 * one, and from then on works with the user id of the authenticated request. SignIn comes first
 * for a client, since it issues the session token. The rules of play and payment stay in the
 * economy; the code here checks shapes, converts units and widths, and picks the status code.
 */
#include "server/api/ApiService.h"

#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "net/requests/AuthenticateRequestBody.h"
#include "net/requests/CustomDataSetRequestBody.h"
#include "net/requests/GetOffersRequestBody.h"
#include "net/requests/RateUsRequestBody.h"
#include "net/responses/AuthenticateResponseBody.h"
#include "net/responses/ChangeSettingResponseBody.h"
#include "net/responses/CheckLevelupResponseBody.h"
#include "net/responses/CheckNotificationsResponseBody.h"
#include "net/responses/CustomDataSetResponseBody.h"
#include "net/responses/GetOffersResponseBody.h"
#include "net/responses/GetRoomsResponseBody.h"
#include "net/responses/RateUsResponseBody.h"
#include "net/responses/StoreItemsResponseBody.h"
#include "net/responses/TryViewVideoResponseBody.h"
#include "net/responses/UpdateUserResponseBody.h"
#include "net/responses/VideoViewedResponseBody.h"
#include "net/responses/WheelDataResponseBody.h"
#include "net/responses/WheelRolledResponseBody.h"
#include "server/security/JwtIssuer.h"

#include <algorithm>
#include <limits>

namespace cardroom::server::api {

namespace json = engine::json;
using net::HttpRequest;
using net::HttpResponse;

namespace {

// Leaves the status at HttpResponse's default, so handlers use it for answers that succeed and
// build refusals with HttpResponse::Error instead.
template <class Body> HttpResponse Answer(const Body& body) {
    HttpResponse response;
    response.body = json::Dump(body);
    return response;
}

// The wire carries 32-bit integers; balances are kept in 64 bits and shown clamped.
std::int32_t Int32(std::int64_t value) {
    // A balance of 3 000 000 000 goes out as 2 147 483 647; a plain cast would wrap it to a
    // negative number.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// Keeps the order of the prizes, and an empty list stays an empty list.
std::vector<cardroom::net::Prize> ToWire(const std::vector<storage::Prize>& prizes) {
    std::vector<cardroom::net::Prize> wire;
    for (const auto& prize : prizes) {
        wire.emplace_back(prize.type, prize.amount);
    }
    return wire;
}

// The body of a request as its record; a body of the wrong shape is a 400 that names the field.
template <class Body> std::optional<Body> Read(const HttpRequest& request, HttpResponse& refusal) {
    // A request without a body counts as an empty object. Whether that passes then depends on the
    // record: missing optional fields are accepted, and the handlers put defaults in their place.
    auto result = json::FromJson<Body>(request.json.is_null() ? json::Value::object() : request.json);
    if (!result) {
        engine::Log::Warning("API " + request.path + ": malformed body (" + result.error() + ")");
        refusal = HttpResponse::Error(400, "Malformed body: " + result.error());
        return std::nullopt;
    }
    return std::move(result).value();
}

// Builds the sectors in the order of the rules. SignIn and WheelData both use it, so the client
// gets the same wheel from either.
std::vector<cardroom::net::WheelItemData> WheelSectors(const EconomyRules& rules, std::int64_t nowMs) {
    std::vector<cardroom::net::WheelItemData> sectors;
    for (const WheelSector& sector : rules.wheel) {
        cardroom::net::WheelItemData item;
        item.type = sector.type;
        // A gold sector shows its amount, such as "500"; a sector of another type shows its
        // multiplier, such as "x2".
        item.text =
            sector.type == "gold" ? std::to_string(sector.gold) : "x" + std::to_string(sector.multiplier);
        // All sectors of one answer carry the same moment, because the caller reads the clock once
        // and passes it in.
        item.date = nowMs;
        sectors.push_back(std::move(item));
    }
    return sectors;
}

// Takes milliseconds since the epoch of the system clock, the unit in which the store keeps the
// last login.
json::DateTimeOffset FromMs(std::int64_t ms) {
    json::DateTimeOffset time;
    time.time = std::chrono::system_clock::time_point(std::chrono::milliseconds(ms));
    return time;
}

// The name and prizes of the debug notification trigger: "name" (a string, "adminGift" when absent) and
// "prizes" (an array of {"type": string, "amount": integer}; `fallback` when absent). None when either has
// the wrong shape; the economy checks the values.
std::optional<std::pair<std::string, std::vector<storage::Prize>>>
DebugGift(const json::Value& body, const std::vector<storage::Prize>& fallback) {
    // Starts from the defaults, and each field present in the body replaces its own part. A body
    // with only a name therefore still gives the fallback prizes.
    std::pair<std::string, std::vector<storage::Prize>> gift{"adminGift", fallback};
    if (const auto name = body.find("name"); name != body.end()) {
        if (!name->is_string()) {
            return std::nullopt;
        }
        gift.first = name->get<std::string>();
    }
    if (const auto prizes = body.find("prizes"); prizes != body.end()) {
        // At most four prizes are accepted; a longer list is refused whole rather than cut short.
        if (!prizes->is_array() || prizes->size() > 4) {
            return std::nullopt;
        }
        // The fallback goes as soon as the body has its own list, so the two are not mixed. An
        // empty array gives a gift with no prizes.
        gift.second.clear();
        for (const auto& prize : *prizes) {
            // An element that is not an object gets end() for both fields, so the one test below
            // covers it together with an object that lacks a field.
            const auto type = prize.is_object() ? prize.find("type") : prize.end();
            const auto amount = prize.is_object() ? prize.find("amount") : prize.end();
            // The order of the tests matters: the iterators are compared with end() before they
            // are dereferenced, and the amount is known to be an integer before it is read. It is
            // compared in 64 bits, so a large number is refused before the narrowing to int below.
            // One bad prize refuses the whole gift.
            if (type == prize.end() || amount == prize.end() || !type->is_string() ||
                !amount->is_number_integer() || amount->get<std::int64_t>() < 1 ||
                amount->get<std::int64_t>() > Economy::kMaxDebugPrize) {
                return std::nullopt;
            }
            gift.second.push_back({type->get<std::string>(), amount->get<int>()});
        }
    }
    return gift;
}

cardroom::net::PlayerStatistics Statistics(const storage::Statistics& stats) {
    cardroom::net::PlayerStatistics wire;
    wire.wins = stats.wins;
    wire.loses = stats.loses;
    wire.outs = stats.outs;
    wire.draws = stats.draws;
    // Without this test a new player's rate would be a division of zero by zero. With a total of 0
    // the rate keeps the record's default; 3 wins in a total of 4 give 0.75, a fraction and not a
    // percentage.
    if (stats.Total() > 0) {
        wire.winRate = static_cast<float>(stats.wins) / static_cast<float>(stats.Total());
    }
    return wire;
}

} // namespace

ApiService::ApiService(Economy& economy, const security::JwtIssuer& jwt, std::chrono::seconds sessionLifetime)
    : _economy(economy), _jwt(jwt), _sessionLifetime(sessionLifetime) {
}

void ApiService::Register(net::HttpRouter& router) {
    using net::Access;
    // Wraps a member function as a handler the router can call. The lambda holds `this`, so the
    // service must stay alive and in place for as long as the router may call its routes.
    auto bind = [this](HttpResponse (ApiService::*handler)(const HttpRequest&)) {
        return [this, handler](const HttpRequest& request) { return (this->*handler)(request); };
    };
    // Both sign-in routes are public, as the caller has no session token yet, and share one
    // handler. What tells the kinds of sign-in apart is the zone in the body, not the path.
    router.Register("auth/fb", Access::Public, bind(&ApiService::SignIn));
    router.Register("auth/dev", Access::Public, bind(&ApiService::SignIn));
    router.Register("config/getRooms", Access::Authenticated, bind(&ApiService::GetRooms));
    router.Register("updateSettings", Access::Authenticated, bind(&ApiService::UpdateSettings));
    router.Register("userUpdates", Access::Authenticated, bind(&ApiService::UserUpdates));
    router.Register("config/getStoreItems", Access::Authenticated, bind(&ApiService::GetStoreItems));
    router.Register("checkLevelUp", Access::Authenticated, bind(&ApiService::CheckLevelUp));
    router.Register("checkNotifications", Access::Authenticated, bind(&ApiService::CheckNotifications));
    router.Register("wheel/data", Access::Authenticated, bind(&ApiService::WheelData));
    router.Register("wheel/rolled", Access::Authenticated, bind(&ApiService::WheelRolled));
    router.Register("try_view_video", Access::Authenticated, bind(&ApiService::TryViewVideo));
    router.Register("video_viewed", Access::Authenticated, bind(&ApiService::VideoViewed));
    router.Register("getOffers", Access::Authenticated, bind(&ApiService::GetOffers));
    router.Register("rateUs", Access::Authenticated, bind(&ApiService::RateUs));
    // The one route registered with debug access: it sets a player's data directly and triggers
    // notifications.
    router.Register("customDataSet", Access::Debug, bind(&ApiService::CustomDataSet));
}

HttpResponse ApiService::SignIn(const HttpRequest& request) {
    HttpResponse refusal;
    auto body = Read<cardroom::net::AuthenticateRequestBody>(request, refusal);
    if (!body) {
        return refusal;
    }
    // Missing fields are passed on as empty strings, so the economy alone decides whether they are
    // enough for a sign-in. An empty result becomes the 400 below.
    auto signedIn =
        _economy.SignIn(body->zone.value_or(""), body->uid.value_or(""), body->accessToken.value_or(""),
                        body->name.value_or(""), body->avatarUrl.value_or(""));
    if (!signedIn) {
        return HttpResponse::Error(400, "A sign-in needs a zone and a user id or a token.");
    }
    const storage::User& user = signedIn->user;
    const EconomyRules& rules = _economy.Rules();

    cardroom::net::AuthenticateResponseBody answer;
    // The token is signed for the id of the stored user, not for the uid the client sent. Later
    // requests are tied to a user through that id.
    answer.jwt = _jwt.Sign(user.id, _sessionLifetime);
    answer.userId = user.id;
    answer.name = user.name;
    answer.avatarUrl = user.avatarUrl;
    answer.socialAvatarUrl = user.socialAvatarUrl;
    answer.gender = user.gender;
    answer.lastLogin = FromMs(user.lastLoginMs);
    answer.playerCurrency = cardroom::net::PlayerCurrency(
        Int32(user.currencies.crystal), Int32(user.currencies.gold), Int32(user.currencies.silver));
    answer.playerStatistics = Statistics(user.statistics);
    // The edge is looked up from the rules by the player's level rather than stored with the user,
    // so a change of the rules shows at the next answer. UserUpdates does the same.
    answer.playerLevel = cardroom::net::PlayerLevel(user.level, user.xp, rules.EdgeOf(user.level));
    // The wheel's state travels with the sign-in in the same form that wheel/data answers.
    const WheelState wheel = _economy.Wheel(user.id);
    answer.wheelData.allowed = wheel.allowed;
    answer.wheelData.segment = wheel.segment;
    answer.wheelData.segmentData = WheelSectors(rules, _economy.NowMs());
    answer.settings.sound = user.settings.sound;
    answer.settings.music = user.settings.music;
    answer.settings.vibration = user.settings.vibration;
    answer.settings.messages = user.settings.messages;
    answer.settings.language = user.settings.language;
    answer.isNewUser = signedIn->isNewUser;
    engine::Log::Info("API sign-in of user " + user.id + " (zone " + user.zone +
                      (signedIn->isNewUser ? ", new)" : ")"));
    return Answer(answer);
}

HttpResponse ApiService::GetRooms(const HttpRequest& request) {
    // This request carries its user under "uid", so the field is named here; the other handlers
    // use the default of RequireBodyUser.
    if (auto refused = net::RequireBodyUser(request, "uid")) {
        return *refused;
    }
    cardroom::net::GetRoomsResponseBody answer;
    // Looks a room up by its type and copies its stake, currency name and lowest level. A type
    // that the rules do not have gives an empty entry, and the other rooms are still answered.
    auto entry = [&](std::string_view type) -> std::optional<match::RoomData> {
        const RoomRule* room = _economy.Rules().FindRoom(type);
        if (!room) {
            return std::nullopt;
        }
        return match::RoomData{room->stake, std::string(storage::CurrencyName(room->currency)),
                               room->minLevel};
    };
    answer.Small = entry("small");
    answer.Medium = entry("medium");
    answer.Big = entry("big");
    answer.Bonus = entry("bonus");
    return Answer(answer);
}

HttpResponse ApiService::UpdateSettings(const HttpRequest& request) {
    if (auto refused = net::RequireBodyUser(request)) {
        return *refused;
    }
    const std::string& userId = *request.userId;
    // The user is loaded before the setting is examined, so an unknown user gets a 404 even when
    // the body is malformed too.
    auto user = _economy.Store().FindUser(userId);
    if (!user) {
        return HttpResponse::Error(404, "Unknown user.");
    }
    const auto setting = request.json.find("setting");
    const auto value = request.json.find("value");
    if (setting == request.json.end() || !setting->is_string() || value == request.json.end()) {
        return HttpResponse::Error(400, "A setting and its value are required.");
    }
    const std::string name = setting->get<std::string>();
    // The change is made on a copy of all the settings, which is then stored as a whole; the
    // settings not named in the request keep their values.
    storage::UserSettings settings = user->settings;
    // Points at the switch inside the copy that the name selects. It is null for "language", which
    // is not a boolean, and for unknown names.
    bool* flag = name == "sound"       ? &settings.sound
                 : name == "music"     ? &settings.music
                 : name == "vibration" ? &settings.vibration
                 : name == "messages"  ? &settings.messages
                                       : nullptr;
    // A known switch with a value of another type, such as "sound" with "yes", fails this test and
    // the language test too, and ends in the 400. Only "en" and "ru" are taken as languages.
    // Nothing is stored on that path, since the update comes after the branches.
    if (flag && value->is_boolean()) {
        *flag = value->get<bool>();
    } else if (name == "language" && value->is_string() &&
               (value->get_ref<const std::string&>() == "en" ||
                value->get_ref<const std::string&>() == "ru")) {
        settings.language = value->get<std::string>();
    } else {
        engine::Log::Warning("API updateSettings: refused setting \"" + name + "\" with value " +
                             value->dump());
        return HttpResponse::Error(400, "Unknown setting or a value of the wrong kind.");
    }
    _economy.Store().UpdateSettings(userId, settings);
    return Answer(cardroom::net::ChangeSettingResponseBody{});
}

HttpResponse ApiService::UserUpdates(const HttpRequest& request) {
    if (auto refused = net::RequireBodyUser(request)) {
        return *refused;
    }
    // The session token in the body must be the one that authenticated the request's user.
    const auto jwt = request.json.find("jwt");
    // The tests run from left to right, so the token is read only once it is known to be there and
    // to be a string. A valid token of another user is refused as well, because its user id
    // differs from the request's.
    if (jwt == request.json.end() || !jwt->is_string() ||
        _jwt.Verify(jwt->get<std::string>()).userId != request.userId) {
        return HttpResponse::Error(403, "The body's session token is not the caller's.");
    }
    auto user = _economy.Store().FindUser(*request.userId);
    if (!user) {
        return HttpResponse::Error(404, "Unknown user.");
    }
    cardroom::net::UpdateUserResponseBody answer;
    answer.outs = user->statistics.outs;
    answer.loses = user->statistics.loses;
    answer.wins = user->statistics.wins;
    answer.draws = user->statistics.draws;
    answer.total = user->statistics.Total();
    // Balances are clamped to the 32 bits of the wire, as in the sign-in answer, so both show the
    // same figure for the same balance.
    answer.gold = Int32(user->currencies.gold);
    answer.silver = Int32(user->currencies.silver);
    answer.crystal = Int32(user->currencies.crystal);
    answer.level = user->level;
    answer.xp = user->xp;
    answer.edge = _economy.Rules().EdgeOf(user->level);
    return Answer(answer);
}

HttpResponse ApiService::GetStoreItems(const HttpRequest& request) {
    if (auto refused = net::RequireBodyUser(request)) {
        return *refused;
    }
    const std::string& userId = *request.userId;
    // Read once, so that all packs in one answer carry the same discount; 1 means that there is
    // none.
    const int multiplier = _economy.StoreMultiplier(userId);
    cardroom::net::StoreItemsResponseBody answer;
    for (const StorePack& pack : _economy.Rules().store) {
        cardroom::net::StorePurchasableItem item;
        // The product id and the store id are both built from type and size: "gold" and "big"
        // would give "gold_big" and "cardroom.gold.big". Renaming a type or size in the rules
        // changes both ids.
        item.productId = pack.type + "_" + pack.packSize;
        item.type = pack.type;
        item.section = pack.type;
        item.packSize = pack.packSize;
        item.storeId = "cardroom." + pack.type + "." + pack.packSize;
        // A wheel discount multiplies what a pack gives; the pack then also shows its usual amount.
        item.value = pack.value * multiplier;
        // With a pack of 100 and a multiplier of 2 the value is 200, the usual amount 100 and the
        // label "x2". Without a discount they are 100, 0 and an empty label.
        item.fakeValue = multiplier > 1 ? pack.value : 0;
        item.multiplier = multiplier > 1 ? "x" + std::to_string(multiplier) : "";
        item.bestValue = pack.bestValue;
        // The item is moved into its list after this, so its fields must be set before then. Packs
        // of type "gold" go to the gold list and packs of any other type to the crystal list.
        item.localizedPrice = pack.localizedPrice;
        (pack.type == "gold" ? answer.gold : answer.crystal).push_back(std::move(item));
    }
    const VideoState video = _economy.Video(userId);
    cardroom::net::StoreFreeItem watch;
    watch.productId = "watch";
    watch.type = "watch";
    watch.section = "free";
    for (const auto& prize : _economy.Rules().videoPrizes) {
        // Only gold is added up, as the item shows a single amount; prizes of other types are left
        // out of the figure.
        watch.value += prize.type == "gold" ? prize.amount : 0;
    }
    watch.available = video.available;
    // The store item counts in seconds, so 90 000 ms become 90. TryViewVideo sends the same
    // remaining time in milliseconds.
    watch.remaining = static_cast<float>(video.remainingMs) / 1000.0f;
    answer.free.push_back(watch);
    // A second free entry with no amount or availability set; those fields keep the record's
    // defaults.
    cardroom::net::StoreFreeItem soon;
    soon.productId = "soon";
    soon.type = "soon";
    soon.section = "free";
    answer.free.push_back(soon);
    return Answer(answer);
}

HttpResponse ApiService::CheckLevelUp(const HttpRequest& request) {
    if (auto refused = net::RequireBodyUser(request)) {
        return *refused;
    }
    cardroom::net::CheckLevelupResponseBody answer;
    // The kind selects the rewards: "levelup" here and "notification" in CheckNotifications. The
    // strings must match the kinds the economy files its rewards under. With nothing to deliver
    // the answer is an empty list.
    for (const auto& reward : _economy.DeliverRewards(*request.userId, "levelup")) {
        cardroom::net::LevelupData entry;
        entry.level = reward.level;
        entry.rewards = ToWire(reward.prizes);
        answer.push_back(std::move(entry));
    }
    return Answer(answer);
}

HttpResponse ApiService::CheckNotifications(const HttpRequest& request) {
    if (auto refused = net::RequireBodyUser(request)) {
        return *refused;
    }
    cardroom::net::CheckNotificationsResponseBody answer;
    // Success means that the check itself worked; it is true with an empty list of notifications
    // as well.
    answer.success = true;
    for (const auto& reward : _economy.DeliverRewards(*request.userId, "notification")) {
        answer.notifications.push_back({reward.name, ToWire(reward.prizes)});
    }
    return Answer(answer);
}

HttpResponse ApiService::WheelData(const HttpRequest& request) {
    if (auto refused = net::RequireBodyUser(request)) {
        return *refused;
    }
    // Only reports the wheel; the spin is carried out by WheelRolled.
    const WheelState wheel = _economy.Wheel(*request.userId);
    cardroom::net::WheelDataResponseBody answer;
    answer.allowed = wheel.allowed;
    answer.segment = wheel.segment;
    answer.segmentData = WheelSectors(_economy.Rules(), _economy.NowMs());
    return Answer(answer);
}

HttpResponse ApiService::WheelRolled(const HttpRequest& request) {
    if (auto refused = net::RequireBodyUser(request)) {
        return *refused;
    }
    // Nothing but the user id is passed on, so the client has no say in the sector or the prize.
    // The answer does not repeat the prize either.
    if (!_economy.RollWheel(*request.userId)) {
        // Nothing is granted twice: a second spin of the day (a repeated or concurrent request included) is
        // a failure, which leaves the client's wheel standing on its sector.
        engine::Log::Warning("API wheel/rolled: user " + *request.userId + " has no spin now");
        return HttpResponse::Error(409, "No spin of the wheel is allowed now.");
    }
    return Answer(cardroom::net::WheelRolledResponseBody{});
}

HttpResponse ApiService::TryViewVideo(const HttpRequest& request) {
    if (auto refused = net::RequireBodyUser(request)) {
        return *refused;
    }
    const VideoState video = _economy.Video(*request.userId);
    cardroom::net::TryViewVideoResponseBody answer;
    answer.status = video.available;
    // Stays in milliseconds, unlike the remaining time in the store's answer.
    answer.ms = static_cast<float>(video.remainingMs);
    return Answer(answer);
}

HttpResponse ApiService::VideoViewed(const HttpRequest& request) {
    if (auto refused = net::RequireBodyUser(request)) {
        return *refused;
    }
    // The prizes come from the economy's result and not from the request. An empty optional means
    // that the viewing was refused.
    const auto prizes = _economy.ViewVideo(*request.userId);
    if (!prizes) {
        // During the cooldown (a repeated or concurrent report of one viewing included) nothing is paid and
        // the request fails, so the client opens no reward pop-up.
        engine::Log::Warning("API video_viewed: user " + *request.userId + " is in the video cooldown");
        return HttpResponse::Error(409, "The rewarded video is not available now.");
    }
    cardroom::net::VideoViewedResponseBody answer;
    // The response body is itself a list, so the prizes are added straight to it.
    for (auto& prize : ToWire(*prizes)) {
        answer.push_back(std::move(prize));
    }
    return Answer(answer);
}

HttpResponse ApiService::GetOffers(const HttpRequest& request) {
    if (auto refused = net::RequireBodyUser(request)) {
        return *refused;
    }
    HttpResponse refusal;
    auto body = Read<cardroom::net::GetOffersRequestBody>(request, refusal);
    if (!body) {
        return refusal;
    }
    cardroom::net::GetOffersResponseBody answer;
    // A missing action reaches the economy as an empty string, and the economy decides what type
    // of offer that gives.
    answer.type = _economy.Offer(*request.userId, body->action.value_or(""));
    return Answer(answer);
}

HttpResponse ApiService::RateUs(const HttpRequest& request) {
    if (auto refused = net::RequireBodyUser(request)) {
        return *refused;
    }
    HttpResponse refusal;
    auto body = Read<cardroom::net::RateUsRequestBody>(request, refusal);
    if (!body) {
        return refusal;
    }
    cardroom::net::RateUsResponseBody answer;
    // The state is handed on as the client sent it; the economy judges it and its result becomes
    // the status field of the body, not the HTTP status.
    answer.status = _economy.Rate(*request.userId, body->state);
    return Answer(answer);
}

HttpResponse ApiService::CustomDataSet(const HttpRequest& request) {
    if (auto refused = net::RequireBodyUser(request)) {
        return *refused;
    }
    HttpResponse refusal;
    auto body = Read<cardroom::net::CustomDataSetRequestBody>(request, refusal);
    if (!body) {
        return refusal;
    }
    cardroom::net::CustomDataSetResponseBody answer;
    const std::string type = body->type.value_or("");
    // Only a notification with a name or prizes of its own takes this path. One without either
    // goes on to DebugSet below, like the other types.
    if (type == "notification" && (request.json.contains("name") || request.json.contains("prizes"))) {
        // The notification trigger may name the notification and its prizes beside the client's fields.
        auto gift = DebugGift(request.json, _economy.Rules().debugNotificationGift);
        if (!gift) {
            engine::Log::Warning("API customDataSet: a notification of the wrong shape " + request.body);
            return HttpResponse::Error(400, "A notification needs a name and prizes [{type, amount}].");
        }
        // The shape is checked by now, and the economy may still refuse the values. Such a refusal
        // is answered with success set to false, while a malformed gift gets a 400.
        const TriggerResult result = _economy.TriggerNotification(*request.userId, gift->first, gift->second);
        answer.success = result.done;
        engine::Log::Info("API customDataSet notification " + result.detail + " for " + *request.userId +
                          (answer.success ? " done" : " refused"));
        return Answer(answer);
    }
    // The type and value are passed on unchecked, and a type the body lacks arrives as an empty
    // string. The economy's verdict goes back in the success field.
    answer.success = _economy.DebugSet(*request.userId, type, body->value);
    engine::Log::Info("API customDataSet " + body->ToString() + (answer.success ? " done" : " refused"));
    return Answer(answer);
}

} // namespace cardroom::server::api
