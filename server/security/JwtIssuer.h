#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace cardroom::server::security {

// What a token is for. A socket token (the SocketCluster auth token) cannot stand in for a session token.
enum class TokenAudience { Session, Socket };

struct JwtVerification {
    std::optional<std::string> userId; // set when the token is valid
    std::string error; // why it is not ("expired", "bad signature", ...); never contains the token

    explicit operator bool() const { return userId.has_value(); }
};

// HS256 JSON Web Tokens signed with the server's secret. Claims: "sub" (the user id), "aud" ("session" or
// "socket"), "iat", "exp". Verification accepts only the header algorithm HS256, a matching audience and a
// token that has not expired; signatures are compared in constant time.
class JwtIssuer {
public:
    using Clock = std::chrono::system_clock;

    explicit JwtIssuer(std::string secret);

    std::string Sign(std::string_view userId, std::chrono::seconds lifetime,
                     TokenAudience audience = TokenAudience::Session) const;
    JwtVerification Verify(std::string_view token, TokenAudience audience = TokenAudience::Session) const;

    // The same with an explicit "now" (tests).
    std::string SignAt(std::string_view userId, Clock::time_point now, std::chrono::seconds lifetime,
                       TokenAudience audience) const;
    JwtVerification VerifyAt(std::string_view token, Clock::time_point now, TokenAudience audience) const;

private:
    std::string _secret;
};

} // namespace cardroom::server::security
