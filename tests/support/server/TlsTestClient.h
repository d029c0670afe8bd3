#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace cardroom::tests {

// How the test clients check the server: the CA file they trust and the name they expect in the certificate
// (an IP literal is checked against the IP SAN, a host name against the DNS SAN).
struct TlsPeer {
    std::uint16_t port = 0;
    std::filesystem::path caFile;
    std::string host = "127.0.0.1";
};

struct HttpAnswer {
    int status = 0; // 0: no answer (TLS or connection failure; see `error`)
    std::string body;
    std::string error;
};

// Writes `request` (a whole HTTP/1.1 request, as bytes) on a fresh connection with certificate and host-name
// verification, and reads one answer.
HttpAnswer HttpsExchange(const TlsPeer& peer, const std::string& request);
// Writes `requests` (several HTTP/1.1 requests, pipelined) on one fresh connection and reads answers until
// the server ends the connection or 10 s pass.
std::vector<HttpAnswer> HttpsExchangeAll(const TlsPeer& peer, const std::string& requests);
// One HTTPS POST of a JSON body.
HttpAnswer HttpsPost(const TlsPeer& peer, const std::string& target, const std::string& body,
                     const std::vector<std::pair<std::string, std::string>>& headers = {});

// The requests, each on its own connection: every connection is opened and its TLS handshake done first, then
// all requests are written one right after the other and the answers read, so the server gets them at once
// (claims racing each other). The answers in the order of `requests`.
std::vector<HttpAnswer> HttpsExchangeTogether(const TlsPeer& peer, const std::vector<std::string>& requests);
// The text of one HTTP/1.1 POST of a JSON body (for HttpsExchange and HttpsExchangeTogether).
std::string HttpPostRequest(const TlsPeer& peer, const std::string& target, const std::string& body,
                            const std::vector<std::pair<std::string, std::string>>& headers = {});

// Whether a TLS handshake succeeds when the client allows at most TLS 1.1 (for the minimum-version check).
bool HandshakesWithTls11(const TlsPeer& peer);

// A raw WebSocket client over TLS for protocol tests: it sends exactly the frames the test gives it.
class TestSocket {
public:
    explicit TestSocket(TlsPeer peer);
    ~TestSocket();
    TestSocket(const TestSocket&) = delete;
    TestSocket& operator=(const TestSocket&) = delete;

    // Opens the WebSocket at `target`. Returns 101 when the upgrade succeeded, the HTTP status of a refused
    // upgrade, or 0 when the connection or TLS failed.
    int Connect(const std::string& target);
    void Send(const std::string& text);
    void SendFrame(const nlohmann::json& frame) { Send(frame.dump()); }
    // The next text message within `timeout`; none on time-out or when the socket closed (see `CloseCode`).
    std::optional<std::string> Receive(std::chrono::milliseconds timeout);
    // The next JSON frame; server pings ("#1") are answered with "#2" on the way when `answersPings` is set.
    std::optional<nlohmann::json> ReceiveFrame(std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // Waits until the server closes the socket; its close code, or none when it stays open for `timeout`.
    std::optional<int> WaitForClose(std::chrono::milliseconds timeout);
    // The SocketCluster start: handshake (cid 1), then reads up to "listen". Returns the handshake answer.
    nlohmann::json Handshake();
    bool IsClosed() const;
    std::optional<int> CloseCode() const;

    bool answersPings = true;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace cardroom::tests
