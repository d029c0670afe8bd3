/*
 * Gathers what the client learns at sign-in into one object, built from smaller response types
 * that bring their own JSON mapping. The field list at the end ties the members to their keys, and
 * ToString hands over to the settings alone, so neither the token nor the personal fields show up
 * in that text.
 */
#pragma once

#include "engine/json/Json.h"
#include "net/responses/Bonus.h"
#include "net/responses/PlayerCurrency.h"
#include "net/responses/PlayerLevel.h"
#include "net/responses/PlayerStatistics.h"
#include "net/responses/SettingsResponseBody.h"
#include "net/responses/WheelData.h"

#include <optional>
#include <string>
#include <vector>

namespace cardroom::net {

// The sign-in answer: the session token and the whole profile.
struct AuthenticateResponseBody {
    std::string jwt; // the session token
    std::string userId;
    std::string name;
    std::string avatarUrl;
    std::string socialAvatarUrl;
    std::optional<std::string> gender;
    engine::json::DateTimeOffset lastLogin;
    std::optional<PlayerCurrency> playerCurrency; // absent: every currency is 0
    PlayerStatistics playerStatistics;
    PlayerLevel playerLevel;
    std::vector<Bonus> bonuses;
    WheelData wheelData;
    SettingsResponseBody settings;
    bool isNewUser = false;

    // The settings' text.
    std::string ToString() const { return settings.ToString(); }

    // The members go under their own names here, so renaming one changes the key it travels under.
    CARDROOM_JSON(AuthenticateResponseBody, CARDROOM_FIELD(jwt), CARDROOM_FIELD(userId), CARDROOM_FIELD(name),
                  CARDROOM_FIELD(avatarUrl), CARDROOM_FIELD(socialAvatarUrl), CARDROOM_FIELD(gender),
                  CARDROOM_FIELD(lastLogin), CARDROOM_FIELD(playerCurrency), CARDROOM_FIELD(playerStatistics),
                  CARDROOM_FIELD(playerLevel), CARDROOM_FIELD(bonuses), CARDROOM_FIELD(wheelData),
                  CARDROOM_FIELD(settings), CARDROOM_FIELD(isNewUser))
};

} // namespace cardroom::net
