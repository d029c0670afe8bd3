/*
 * Issues and checks JSON Web Tokens signed with HMAC-SHA256 under one secret held by the issuer.
 * SignAt builds header and claims, encodes both as base64url and signs the encoded text; VerifyAt
 * splits the token, recomputes the signature over that same text and only then reads the claims.
 * Sign and Verify do the same with the current time. A refused token comes back as a
 * JwtVerification with an error text and no user, not as an exception.
 */
#include "server/security/JwtIssuer.h"

#include <nlohmann/json.hpp>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <array>
#include <stdexcept>

namespace cardroom::server::security {

namespace {

// A character's position is its 6-bit value, for encoding and decoding alike. The last two are the
// URL forms, "-" and "_" instead of "+" and "/".
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

std::string Base64UrlEncode(std::string_view bytes) {
    std::string out;
    // Rounds 4n/3 up, the exact length without padding: 1 byte takes 2 characters, 2 take 3, 3
    // take 4.
    out.reserve((bytes.size() * 4 + 2) / 3);
    std::uint32_t buffer = 0;
    int bits = 0;
    for (unsigned char c : bytes) {
        // Used bits are never cleared; they drift up and out of the buffer, and the mask picks out
        // the six wanted.
        buffer = (buffer << 8) | c;
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out.push_back(kAlphabet[(buffer >> bits) & 0x3F]);
        }
    }
    // The 2 or 4 bits left over are filled with zeros on the right and no "=" follows: "M" (0x4D)
    // becomes "TQ".
    if (bits > 0) {
        out.push_back(kAlphabet[(buffer << (6 - bits)) & 0x3F]);
    }
    return out;
}

// Accepts just what Base64UrlEncode can produce, so "=" padding is refused. "TQ" decodes to "M",
// but "TR" leaves the bits 0001 over and is refused, which gives each byte string a single
// spelling. Empty text decodes to an empty string, not to nullopt.
std::optional<std::string> Base64UrlDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 3 / 4);
    std::uint32_t buffer = 0;
    int bits = 0;
    for (char c : text) {
        const auto index = kAlphabet.find(c);
        if (index == std::string_view::npos) {
            return std::nullopt;
        }
        buffer = (buffer << 6) | static_cast<std::uint32_t>(index);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((buffer >> bits) & 0xFF));
        }
    }
    // Six leftover bits cannot come from a whole byte; leftover bits must be zero (canonical form).
    if (bits >= 6 || (buffer & ((1u << bits) - 1)) != 0) {
        return std::nullopt;
    }
    return out;
}

std::string HmacSha256(std::string_view key, std::string_view data) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
             reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest.data(),
             &length) == nullptr) {
        throw std::runtime_error("HMAC-SHA256 failed");
    }
    // The digest is raw bytes and may contain zeros, so the length has to be passed along.
    return std::string(reinterpret_cast<const char*>(digest.data()), length);
}

// SignAt writes this name and VerifyAt compares with it, so changing a name invalidates the tokens
// already issued for that audience.
std::string_view AudienceName(TokenAudience audience) {
    return audience == TokenAudience::Session ? "session" : "socket";
}

JwtVerification Refuse(std::string error) {
    return JwtVerification{std::nullopt, std::move(error)};
}

} // namespace

JwtIssuer::JwtIssuer(std::string secret) : _secret(std::move(secret)) {
    // Tests the member because the parameter has already been moved from.
    if (_secret.size() < 16) {
        throw std::invalid_argument("The token secret must have at least 16 characters.");
    }
}

std::string JwtIssuer::Sign(std::string_view userId, std::chrono::seconds lifetime,
                            TokenAudience audience) const {
    return SignAt(userId, Clock::now(), lifetime, audience);
}

JwtVerification JwtIssuer::Verify(std::string_view token, TokenAudience audience) const {
    return VerifyAt(token, Clock::now(), audience);
}

std::string JwtIssuer::SignAt(std::string_view userId, Clock::time_point now, std::chrono::seconds lifetime,
                              TokenAudience audience) const {
    // Token times are whole seconds since the clock's epoch; VerifyAt converts the same way, so
    // the two can be compared.
    const auto issuedAt = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    const nlohmann::json header = {{"alg", "HS256"}, {"typ", "JWT"}};
    const nlohmann::json claims = {{"sub", std::string(userId)},
                                   {"aud", AudienceName(audience)},
                                   {"iat", issuedAt},
                                   {"exp", issuedAt + lifetime.count()}};
    // The signature covers the encoded text including the dot, so verifying never depends on how
    // JSON orders or spaces its fields.
    std::string signingInput = Base64UrlEncode(header.dump()) + "." + Base64UrlEncode(claims.dump());
    const std::string signature = Base64UrlEncode(HmacSha256(_secret, signingInput));
    return signingInput + "." + signature;
}

JwtVerification JwtIssuer::VerifyAt(std::string_view token, Clock::time_point now,
                                    TokenAudience audience) const {
    if (token.empty() || token.size() > 4096) {
        return Refuse("missing or oversized token");
    }
    const auto firstDot = token.find('.');
    // Without a first dot this is npos as well, so the next test covers both cases; it also
    // refuses a third dot.
    const auto secondDot = firstDot == std::string_view::npos ? firstDot : token.find('.', firstDot + 1);
    if (secondDot == std::string_view::npos || token.find('.', secondDot + 1) != std::string_view::npos) {
        return Refuse("not a JSON Web Token");
    }
    const auto signingInput = token.substr(0, secondDot);
    const auto signature = Base64UrlDecode(token.substr(secondDot + 1));
    const auto headerText = Base64UrlDecode(token.substr(0, firstDot));
    const auto claimsText = Base64UrlDecode(token.substr(firstDot + 1, secondDot - firstDot - 1));
    if (!signature || !headerText || !claimsText) {
        return Refuse("malformed token encoding");
    }
    // With exceptions switched off, bad JSON gives a discarded value. It is not an object, and
    // find on it returns end().
    const auto header = nlohmann::json::parse(*headerText, nullptr, false);
    // Read before the signature is checked: anybody can send this header, so a wrong type is a refusal.
    const auto alg = header.find("alg");
    if (!header.is_object() || alg == header.end() || !alg->is_string() ||
        alg->get_ref<const std::string&>() != "HS256") {
        return Refuse("unsupported token algorithm");
    }
    const std::string expected = HmacSha256(_secret, signingInput);
    // The lengths must match first, because CRYPTO_memcmp reads expected.size() bytes from both
    // sides. Its running time does not depend on where the bytes differ.
    if (signature->size() != expected.size() ||
        CRYPTO_memcmp(signature->data(), expected.data(), expected.size()) != 0) {
        return Refuse("bad signature");
    }
    const auto claims = nlohmann::json::parse(*claimsText, nullptr, false);
    if (!claims.is_object()) {
        return Refuse("malformed claims");
    }
    const auto sub = claims.find("sub");
    const auto exp = claims.find("exp");
    const auto aud = claims.find("aud");
    // The order matters: get_ref throws on a value of another type, so is_string has to be tested
    // before it.
    if (sub == claims.end() || !sub->is_string() || sub->get_ref<const std::string&>().empty()) {
        return Refuse("token names no user");
    }
    if (aud == claims.end() || !aud->is_string() ||
        aud->get_ref<const std::string&>() != AudienceName(audience)) {
        return Refuse("token is not meant for this use");
    }
    if (exp == claims.end() || !exp->is_number_integer()) {
        return Refuse("token has no expiry");
    }
    const auto nowSeconds = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    // The expiry second itself is already too late: a token issued at 1000 for 60 seconds passes
    // at 1059 and is refused at 1060.
    if (exp->get<std::int64_t>() <= nowSeconds) {
        return Refuse("token expired");
    }
    return JwtVerification{sub->get<std::string>(), {}};
}

} // namespace cardroom::server::security
