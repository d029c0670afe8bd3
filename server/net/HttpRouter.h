#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace cardroom::server::security {
class JwtIssuer;
}

namespace cardroom::server::net {

// One HTTPS request as the endpoint handlers see it. Built by the TLS server after the router's checks.
struct HttpRequest {
    std::string path; // the endpoint path below "/api/", "config/getRooms"
    std::vector<std::pair<std::string, std::string>> headers; // as received
    std::string body;                                         // raw UTF-8 text
    nlohmann::json json;                                      // the parsed body; null when the body was empty
    std::optional<std::string> userId; // the subject of a valid "Authorization: Bearer <jwt>", if one came

    // Case-insensitive header lookup; the first value of that name, or none.
    std::optional<std::string_view> Header(std::string_view name) const;
};

struct HttpResponse {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";

    static HttpResponse Json(const nlohmann::json& body, int status = 200);
    // {"error": message} with the given status.
    static HttpResponse Error(int status, std::string_view message);
};

// Refuses a request whose body does not name the token's own user: 401 without a valid token, 403 when the
// body's `key` ("userId", "uid", ...) is missing, not a string or another user. None when the request may go
// on. Handlers call it first: `if (auto refused = RequireBodyUser(request, "userId")) return *refused;`
std::optional<HttpResponse> RequireBodyUser(const HttpRequest& request, std::string_view key = "userId");

// Who may call an endpoint.
enum class Access {
    Public,        // no token needed (sign-in); a token, if any, is still read into `userId`
    Authenticated, // a valid Bearer token, else 401
    Debug,         // a valid Bearer token and the "Secret" header equal to the debug secret, else 401 / 403
};

// Routes "POST /api/<path>" to the registered handlers. Handlers run synchronously on the server's one thread
// (see EventLoop), may throw (answered 500, logged) and must not block.
class HttpRouter {
public:
    using Handler = std::function<HttpResponse(const HttpRequest&)>;

    HttpRouter(const security::JwtIssuer& jwt, std::string debugSecret);

    // Registers the handler of one endpoint path ("config/getRooms"). A path registered twice keeps the last.
    void Register(std::string path, Access access, Handler handler);
    bool HasRoute(std::string_view path) const;

    // The whole pipeline for one request: method (405), "/api/" prefix and route (404), access (401/403),
    // a body that is not JSON (400), the handler (500 when it throws). `target` is the request target as
    // sent.
    HttpResponse Handle(std::string_view method, std::string_view target,
                        std::vector<std::pair<std::string, std::string>> headers, std::string body) const;

private:
    struct Route {
        Access access;
        Handler handler;
    };
    const security::JwtIssuer& _jwt;
    std::string _debugSecret;
    std::unordered_map<std::string, Route> _routes;
};

} // namespace cardroom::server::net
