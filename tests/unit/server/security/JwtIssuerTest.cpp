/*
 * Checks JwtIssuer from both sides: a token it signs verifies until its expiry, while altered,
 * foreign or malformed tokens must come back as a false result with an error text, not as an
 * exception. The bad tokens are pieced together from Base64Url output and parts of a genuine
 * token, or signed under other conditions. A secret that is too short already fails in the
 * constructor.
 */
#include "server/security/JwtIssuer.h"

#include <gtest/gtest.h>

namespace cardroom::server::security {
namespace {

using namespace std::chrono_literals;

const std::string kSecret = "0123456789abcdef0123456789abcdef";

// Collects bytes in buffer and emits one character per six bits, without '=' padding, as JWT parts
// require. For "a" (01100001) the loop emits 011000 = 24, 'Y'; the leftover 01 is shifted to
// 010000 = 16, 'Q', giving "YQ".
std::string Base64Url(std::string_view text) {
    static constexpr std::string_view alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    std::uint32_t buffer = 0;
    int bits = 0;
    for (unsigned char c : text) {
        buffer = (buffer << 8) | c;
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out.push_back(alphabet[(buffer >> bits) & 0x3F]);
        }
    }
    if (bits > 0) {
        out.push_back(alphabet[(buffer << (6 - bits)) & 0x3F]);
    }
    return out;
}

TEST(JwtIssuer, ASignedTokenNamesItsUserUntilItExpires) {
    const JwtIssuer jwt(kSecret);
    const auto now = JwtIssuer::Clock::now();
    const auto token = jwt.SignAt("user-42", now, 3600s, TokenAudience::Session);

    // The end of the lifetime is exclusive: of 3600 s, second 3599 still passes and second 3600
    // does not.
    EXPECT_EQ(jwt.VerifyAt(token, now + 3599s, TokenAudience::Session).userId, "user-42");
    const auto expired = jwt.VerifyAt(token, now + 3600s, TokenAudience::Session);
    EXPECT_FALSE(expired);
    EXPECT_EQ(expired.error, "token expired");
}

TEST(JwtIssuer, ForgedOrForeignTokensAreRefused) {
    const JwtIssuer jwt(kSecret);
    const auto token = jwt.Sign("u1", 3600s);
    const auto firstDot = token.find('.');
    const auto secondDot = token.find('.', firstDot + 1);
    const std::string header = token.substr(0, firstDot);
    const std::string signature = token.substr(secondDot + 1);
    // The distant exp and the session audience rule out expiry and audience as grounds for
    // refusal, so header, signature or part count must decide.
    const std::string otherClaims = Base64Url(R"({"sub":"admin","aud":"session","iat":0,"exp":99999999999})");

    const struct {
        const char* name;
        std::string token;
    } cases[] = {
        {"another user's claims under the old signature", header + "." + otherClaims + "." + signature},
        {"algorithm none", Base64Url(R"({"alg":"none","typ":"JWT"})") + "." + otherClaims + "."},
        {"an algorithm that is a number", Base64Url(R"({"alg":1})") + "." + otherClaims + "." + signature},
        {"an algorithm that is null", Base64Url(R"({"alg":null})") + "." + otherClaims + "." + signature},
        {"signed with another secret", JwtIssuer("another-secret-of-enough-length").Sign("u1", 3600s)},
        {"a socket token", jwt.Sign("u1", 3600s, TokenAudience::Socket)},
        {"a truncated signature", token.substr(0, token.size() - 2)},
        {"two parts", header + "." + otherClaims},
        {"four parts", token + ".x"},
        {"not base64", "%%%.%%%.%%%"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        const auto result = jwt.Verify(c.token);
        EXPECT_FALSE(result) << c.name;
        EXPECT_FALSE(result.error.empty()) << c.name;
    }
}

TEST(JwtIssuer, AShortSecretIsRefused) {
    EXPECT_THROW(JwtIssuer("short"), std::invalid_argument);
}

} // namespace
} // namespace cardroom::server::security
