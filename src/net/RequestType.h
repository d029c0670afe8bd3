#pragma once

#include <cstdint>

namespace cardroom::net {

// The server's HTTPS operations; NetworkService::Endpoints maps each to its path.
enum class RequestType : std::int32_t {
    GetRooms = 0,
    UserAuth = 1,
    UpdateSettings = 2,
    UpdateUserInfo = 3,
    GetStoreItems = 4,
    CheckLevelUp = 5,
    CheckNotifications = 6,
    MagicCardsOpened = 7,
    MagicCardsData = 8,
    FacebookAuth = 9,
    AppleAuth = 10,
    GoogleAuth = 11,
    WheelData = 13,
    WheelRolled = 14,
    TryViewVideo = 15,
    VideoViewed = 16,
    GetOffers = 17,
    RateUs = 18,
    CustomDataSet = 100,
};

} // namespace cardroom::net
