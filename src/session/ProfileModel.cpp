/*
 * Copies the server's answers into the player's profile. Initialize takes the full authentication
 * answer, and Update later overwrites the counters, currencies and level values with newer ones.
 * Values that views observe go through SetValue, the rest are plain fields read by getters.
 */
#include "session/ProfileModel.h"

#include "log/Lumbermill.h"
#include "net/responses/AuthenticateResponseBody.h"
#include "net/responses/UpdateUserResponseBody.h"

namespace cardroom::session {

namespace {

void KeepOutOfLogs(const std::string& secret) {
    // A missing token is skipped, so only real text is registered with the log filter.
    if (!secret.empty()) {
        log::Lumbermill::RegisterSecret(secret);
    }
}

} // namespace

ProfileModel::~ProfileModel() = default;

void ProfileModel::SetAccessToken(std::string accessToken) {
    // Must come before the move, which leaves the parameter without a dependable value.
    KeepOutOfLogs(accessToken);
    _accessToken = std::move(accessToken);
}

void ProfileModel::Initialize(const net::AuthenticateResponseBody& response) {
    KeepOutOfLogs(response.jwt);
    _jwt = response.jwt;
    _userId = response.userId;
    _avatarUrl.SetValue(response.avatarUrl);
    _socialAvatarUrl = response.socialAvatarUrl;
    _isNewUser = response.isNewUser;
    _gender = response.gender;
    _lastLogin = response.lastLogin;
    _bonuses = response.bonuses;

    _level.SetValue(response.playerLevel.level);
    _xp.SetValue(response.playerLevel.xp);
    _edge.SetValue(response.playerLevel.edge);

    _name.SetValue(response.name);

    const auto& statistics = response.playerStatistics;
    _wonGamesCount = statistics.wins;
    _drawsCount = statistics.draws;
    _lostGamesCount = statistics.loses;
    _outs = statistics.outs;
    // The authentication answer's four counters are added here: 3 wins, 1 draw, 2 losses and 1 out
    // give 7. Update takes the server's total instead.
    _totalPlayedGamesCount = statistics.wins + statistics.draws + statistics.loses + statistics.outs;
    if (statistics.winRate) {
        _winRate = *statistics.winRate;
    }

    // A default record stands in for a missing one, so balances from an earlier sign-in do not
    // linger.
    const auto currency = response.playerCurrency.value_or(net::PlayerCurrency{});
    _gold.SetValue(currency.gold);
    _silver.SetValue(currency.silver);
    _crystal.SetValue(currency.crystal);
}

void ProfileModel::Update(const net::UpdateUserResponseBody& response) {
    _wonGamesCount = response.wins;
    _drawsCount = response.draws;
    _lostGamesCount = response.loses;
    _outs = response.outs;
    _totalPlayedGamesCount = response.total;
    _gold.SetValue(response.gold);
    _silver.SetValue(response.silver);
    _crystal.SetValue(response.crystal);
    _edge.SetValue(response.edge);
    _xp.SetValue(response.xp);
    _level.SetValue(response.level);
}

} // namespace cardroom::session
