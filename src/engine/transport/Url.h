#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cardroom::engine::transport {

// The parts of an absolute https:// or wss:// address the transport needs.
struct Url {
    std::string scheme; // "https" or "wss"
    std::string host;   // without brackets for an IPv6 literal
    std::string port;   // "443" when absent
    std::string target; // path and query, "/" when absent

    // Host header value: the host, with the port when it is not the default.
    std::string HostHeader() const;

    // None (with the reason in `error`) for other schemes, a missing host or a bad port.
    static std::optional<Url> Parse(std::string_view text, std::string* error = nullptr);
};

// True for a literal IPv4 or IPv6 address (no SNI is sent for those; the certificate must name the address).
bool IsIpLiteral(const std::string& host);

} // namespace cardroom::engine::transport
