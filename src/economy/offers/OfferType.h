#pragma once

#include <cstdint>

namespace cardroom::economy {

// What an offer of the server asks the lobby to show (GetOffersResponseBody.type). Only RateUs is acted on.
enum class OfferType : std::int32_t {
    Nothing = 0,
    RateUs = 1,
    Update = 2,
    Webview = 3,
    ViewVideo = 4,
};

// Where the player came to the lobby from, as the offers check tells the server.
struct OffersAction {
    static constexpr const char* FIRST_LOGIN = "firstLogin";
    static constexpr const char* AFTER_GAME = "afterGame";
    static constexpr const char* AFTER_LAUNCH = "afterLaunch";
    static constexpr const char* DEFAULT = "default";
};

struct OfferRequestType {
    static constexpr const char* OFFER = "offer";
    static constexpr const char* DEFAULT = "default";
};

} // namespace cardroom::economy
