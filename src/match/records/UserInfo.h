/*
 * Plain value record of one player that the JSON layer reads and writes by the field names listed
 * in CARDROOM_JSON.
 */
#pragma once

#include "engine/json/Json.h"

#include <cstdint>
#include <optional>
#include <string>

namespace cardroom::match {

// A player at the table, as the realtime bodies describe him.
struct UserInfo {
    std::string userId;
    std::string avatarUrl;
    std::string socialAvatarUrl;
    std::int32_t draws = 0;
    // Optional so that an absent gender stays distinct from 0; the other numbers start at 0.
    std::optional<std::int32_t> gender;
    bool isBot = false;
    std::int32_t level = 0;
    std::int32_t loses = 0;
    std::string name;
    std::string username;
    std::int32_t rate = 0;
    std::int32_t total = 0;
    std::int32_t wins = 0;

    // Compares all thirteen fields, so a change in any one makes two records unequal.
    bool operator==(const UserInfo&) const = default;

    CARDROOM_JSON(UserInfo, CARDROOM_FIELD(userId), CARDROOM_FIELD(avatarUrl),
                  CARDROOM_FIELD(socialAvatarUrl), CARDROOM_FIELD(draws), CARDROOM_FIELD(gender),
                  CARDROOM_FIELD(isBot), CARDROOM_FIELD(level), CARDROOM_FIELD(loses), CARDROOM_FIELD(name),
                  CARDROOM_FIELD(username), CARDROOM_FIELD(rate), CARDROOM_FIELD(total), CARDROOM_FIELD(wins))
};

} // namespace cardroom::match
