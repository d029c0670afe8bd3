/*
 * Splits an absolute address into the parts a connection needs, checking each part as it goes.
 * Parse cuts the text at the scheme, then at the end of the authority, and settles the target
 * before it looks at host and port; every refusal leaves through one lambda that stores the reason
 * and returns nothing, so a caller never gets a half-filled Url. The brackets of an IPv6 literal
 * are dropped while parsing and put back by HostHeader.
 */
#include "engine/transport/Url.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>

namespace cardroom::engine::transport {

std::string Url::HostHeader() const {
    // A colon in the host marks an IPv6 literal: host ::1 with port 8443 gives [::1]:8443, and
    // with port 443 only [::1].
    std::string name = host.find(':') != std::string::npos ? "[" + host + "]" : host;
    return port == "443" ? name : name + ":" + port;
}

std::optional<Url> Url::Parse(std::string_view text, std::string* error) {
    auto fail = [&](const char* why) -> std::optional<Url> {
        if (error) {
            *error = why;
        }
        return std::nullopt;
    };
    Url url;
    auto schemeEnd = text.find("://");
    if (schemeEnd == std::string_view::npos) {
        return fail("not an absolute address");
    }
    url.scheme = std::string(text.substr(0, schemeEnd));
    std::transform(url.scheme.begin(), url.scheme.end(), url.scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (url.scheme != "https" && url.scheme != "wss") {
        return fail("only https and wss addresses are allowed");
    }
    auto rest = text.substr(schemeEnd + 3);
    auto authorityEnd = rest.find_first_of("/?#");
    auto authority = rest.substr(0, authorityEnd);
    url.target = authorityEnd == std::string_view::npos ? "/" : std::string(rest.substr(authorityEnd));
    // The fragment goes before the slash is added: "?a=1#top" becomes "?a=1", then "/?a=1", while
    // "#top" alone ends as "/".
    if (auto fragment = url.target.find('#'); fragment != std::string::npos) {
        url.target.erase(fragment);
    }
    if (url.target.empty() || url.target.front() != '/') {
        url.target.insert(0, "/");
    }
    if (authority.find('@') != std::string_view::npos) {
        return fail("user information in the address is not allowed");
    }
    std::string_view port;
    if (!authority.empty() && authority.front() == '[') {
        auto close = authority.find(']');
        if (close == std::string_view::npos) {
            return fail("unterminated IPv6 literal");
        }
        url.host = std::string(authority.substr(1, close - 1));
        auto after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') {
                return fail("bad character after the IPv6 literal");
            }
            port = after.substr(1);
        }
    } else {
        auto colon = authority.rfind(':');
        url.host = std::string(authority.substr(0, colon));
        if (colon != std::string_view::npos) {
            port = authority.substr(colon + 1);
        }
    }
    if (url.host.empty()) {
        return fail("no host in the address");
    }
    // A bare colon, as in "host:", counts as no port.
    if (port.empty()) {
        url.port = "443";
    } else {
        // The order matters: the length and digit checks keep stoi from throwing, and five digits
        // reach at most 99999, which the range check then refuses.
        if (port.size() > 5 ||
            !std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c); }) ||
            std::stoi(std::string(port)) == 0 || std::stoi(std::string(port)) > 65535) {
            return fail("bad port in the address");
        }
        url.port = std::string(port);
    }
    return url;
}

bool IsIpLiteral(const std::string& host) {
    unsigned char buffer[16];
    return inet_pton(AF_INET, host.c_str(), buffer) == 1 || inet_pton(AF_INET6, host.c_str(), buffer) == 1;
}

} // namespace cardroom::engine::transport
