#pragma once

#include "server/api/Economy.h"
#include "server/net/HttpRouter.h"

#include <chrono>
#include <string>

namespace cardroom::server::security {
class JwtIssuer;
}

namespace cardroom::server::api {

// The HTTPS endpoints of the lobby: sign-in, rooms, settings, profile updates, the store, level-ups,
// notifications, the wheel, rewarded videos, offers, rate-us and the debug data setter. Each handler reads
// its body with the shared wire records, checks that the body names the token's own user, and answers the
// record the client decodes.
//
// Trust model of sign-in: the local server cannot check a provider's token offline, so it trusts the identity
// it is given and derives a stable user from (zone, uid) or, without a uid, from a hash of the token.
class ApiService {
public:
    ApiService(Economy& economy, const security::JwtIssuer& jwt,
               std::chrono::seconds sessionLifetime = std::chrono::hours(24 * 30));

    // Registers every endpoint on the router.
    void Register(net::HttpRouter& router);

    net::HttpResponse SignIn(const net::HttpRequest& request);
    net::HttpResponse GetRooms(const net::HttpRequest& request);
    net::HttpResponse UpdateSettings(const net::HttpRequest& request);
    net::HttpResponse UserUpdates(const net::HttpRequest& request);
    net::HttpResponse GetStoreItems(const net::HttpRequest& request);
    net::HttpResponse CheckLevelUp(const net::HttpRequest& request);
    net::HttpResponse CheckNotifications(const net::HttpRequest& request);
    net::HttpResponse WheelData(const net::HttpRequest& request);
    net::HttpResponse WheelRolled(const net::HttpRequest& request);
    net::HttpResponse TryViewVideo(const net::HttpRequest& request);
    net::HttpResponse VideoViewed(const net::HttpRequest& request);
    net::HttpResponse GetOffers(const net::HttpRequest& request);
    net::HttpResponse RateUs(const net::HttpRequest& request);
    net::HttpResponse CustomDataSet(const net::HttpRequest& request);

private:
    Economy& _economy;
    const security::JwtIssuer& _jwt;
    std::chrono::seconds _sessionLifetime;
};

} // namespace cardroom::server::api
