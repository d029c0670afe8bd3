#pragma once

#include "engine/json/Json.h"

#include <optional>
#include <string>

namespace cardroom::net {

// "getOffers": whether the server has an offer for the lobby.
struct GetOffersRequestBody {
    std::optional<std::string> userId;
    std::optional<std::string> screen = "lobby";
    std::optional<std::string> action; // "afterLaunch", "afterGame" or "default"
    std::optional<std::string> type = "offer";
    std::optional<std::string> result; // the last match result (a match::GameResultType value), none if none
    std::optional<std::string> platform;
    std::optional<std::string> version; // the application's version

    CARDROOM_JSON(GetOffersRequestBody, CARDROOM_FIELD(userId), CARDROOM_FIELD(screen),
                  CARDROOM_FIELD(action), CARDROOM_FIELD(type), CARDROOM_FIELD(result),
                  CARDROOM_FIELD(platform), CARDROOM_FIELD(version))
};

} // namespace cardroom::net
