/*
 * Maps POST requests under "/api/" to registered handlers and turns failures into JSON error
 * responses. Handle finds the route first, then checks the method, the session token and, for
 * debug routes, the secret; only then does it parse the body and call the handler. The verified
 * user id travels in the HttpRequest, where RequireBodyUser can compare it with the user the body
 * names. Handling a request leaves the route table unchanged.
 */
#include "server/net/HttpRouter.h"

#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "server/security/JwtIssuer.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <cctype>

namespace cardroom::server::net {

namespace {

constexpr std::string_view kApiPrefix = "/api/";

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts matter because std::tolower is undefined for negative values, which a
               // plain char can hold.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool SecretsMatch(std::string_view given, std::string_view expected) {
    // An empty configured secret matches nothing, which closes the debug routes. The lengths must
    // be equal before CRYPTO_memcmp, which reads the same number of bytes from both sides in a
    // time that does not depend on their contents.
    return !expected.empty() && given.size() == expected.size() &&
           CRYPTO_memcmp(given.data(), expected.data(), expected.size()) == 0;
}

// The token of "Authorization: Bearer <token>", or none.
std::optional<std::string_view> BearerToken(const HttpRequest& request) {
    const auto header = request.Header("Authorization");
    if (!header) {
        return std::nullopt;
    }
    std::string_view value = *header;
    constexpr std::string_view kScheme = "Bearer ";
    // The size test refuses a bare "Bearer " with nothing after it. The returned view points into
    // the request's headers, so they must stay unchanged while the token is in use.
    if (value.size() <= kScheme.size() || !EqualsIgnoreCase(value.substr(0, kScheme.size()), kScheme)) {
        return std::nullopt;
    }
    value.remove_prefix(kScheme.size());
    while (!value.empty() && value.front() == ' ') {
        value.remove_prefix(1);
    }
    return value;
}

} // namespace

std::optional<std::string_view> HttpRequest::Header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (EqualsIgnoreCase(key, name)) {
            return std::string_view(value);
        }
    }
    return std::nullopt;
}

HttpResponse HttpResponse::Json(const nlohmann::json& body, int status) {
    // Invalid UTF-8 in a string is replaced instead of making dump throw, so such text in a
    // handler's answer still produces a response.
    return HttpResponse{status, body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)};
}

HttpResponse HttpResponse::Error(int status, std::string_view message) {
    return Json(nlohmann::json{{"error", std::string(message)}}, status);
}

// An empty result means the check passed; otherwise the caller gets the refusal to send back. A
// request without a body has null JSON and ends in the first 403.
std::optional<HttpResponse> RequireBodyUser(const HttpRequest& request, std::string_view key) {
    if (!request.userId) {
        return HttpResponse::Error(401, "A valid session token is required.");
    }
    if (!request.json.is_object()) {
        return HttpResponse::Error(403, "The body names no user.");
    }
    const auto named = request.json.find(key);
    if (named == request.json.end() || !named->is_string() ||
        named->get_ref<const std::string&>() != *request.userId) {
        return HttpResponse::Error(403, "The body names another user than the session token.");
    }
    return std::nullopt;
}

HttpRouter::HttpRouter(const security::JwtIssuer& jwt, std::string debugSecret)
    : _jwt(jwt), _debugSecret(std::move(debugSecret)) {
}

void HttpRouter::Register(std::string path, Access access, Handler handler) {
    // Paths are registered without "/api/", because Handle strips it before the lookup.
    // Registering a path again replaces its access and handler.
    _routes.insert_or_assign(std::move(path), Route{access, std::move(handler)});
}

bool HttpRouter::HasRoute(std::string_view path) const {
    return _routes.contains(std::string(path));
}

HttpResponse HttpRouter::Handle(std::string_view method, std::string_view target,
                                std::vector<std::pair<std::string, std::string>> headers,
                                std::string body) const {
    // Without a '?', find gives npos and substr keeps the whole target. "/api/a/b?x=1" is looked
    // up as "a/b".
    auto path = target.substr(0, target.find('?'));
    if (!path.starts_with(kApiPrefix)) {
        return HttpResponse::Error(404, "Not found.");
    }
    path.remove_prefix(kApiPrefix.size());
    const auto route = _routes.find(std::string(path));
    if (route == _routes.end()) {
        engine::Log::Warning("HTTPS: unknown endpoint " + std::string(path));
        return HttpResponse::Error(404, "Unknown endpoint.");
    }
    if (method != "POST") {
        return HttpResponse::Error(405, "Only POST is served.");
    }

    HttpRequest request;
    request.path = std::string(path);
    request.headers = std::move(headers);
    request.body = std::move(body);

    // A token that fails verification does not end the request here: a public route goes on
    // without a user id, and the other routes are refused by the check below.
    if (const auto token = BearerToken(request)) {
        auto verified = _jwt.Verify(*token);
        if (verified) {
            request.userId = std::move(verified.userId);
        } else if (route->second.access != Access::Public) {
            engine::Log::Warning("HTTPS " + request.path + ": refused token (" + verified.error + ")");
        }
    }
    const Access access = route->second.access;
    if (access != Access::Public && !request.userId) {
        return HttpResponse::Error(401, "A valid session token is required.");
    }
    // Debug routes need both a valid token and the secret, since the 401 check comes first. A
    // missing header counts as an empty secret, which never matches.
    if (access == Access::Debug && !SecretsMatch(request.Header("Secret").value_or(""), _debugSecret)) {
        engine::Log::Warning("HTTPS " + request.path + ": refused, wrong or missing debug secret");
        return HttpResponse::Error(403, "The debug secret is required.");
    }

    // Parsing waits until access is granted, so refused callers cost no JSON work. An empty body
    // is allowed and leaves request.json at its default.
    if (!request.body.empty()) {
        std::string error;
        auto parsed = engine::json::ParseText(request.body, &error);
        if (!parsed) {
            engine::Log::Warning("HTTPS " + request.path + ": the body is not JSON (" + error + ")");
            return HttpResponse::Error(400, "The body is not JSON.");
        }
        request.json = std::move(*parsed);
    }

    // The exception's text goes only to the log, and the client sees a fixed message.
    try {
        return route->second.handler(request);
    } catch (const std::exception& e) {
        engine::Log::Error("HTTPS " + request.path + ": the handler failed: " + e.what());
        return HttpResponse::Error(500, "Internal error.");
    }
}

} // namespace cardroom::server::net
