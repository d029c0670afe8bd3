#pragma once

#include <memory>
#include <string>

namespace cardroom::tests {

// A TLS peer on 127.0.0.1 with an ephemeral port, one connection at a time, for the transport's tests.
class TlsTestServer {
public:
    enum class Mode {
        Answer,             // reads one HTTP request, writes `response` as it stands
        NoAnswer,           // reads the request, then stays silent until stopped
        CloseWithoutAnswer, // reads the request, then closes the connection
        NoTlsHandshake,     // accepts TCP and never speaks
        WebSocketEcho,      // WebSocket: echoes text; on "bye" closes with 4001 "bye now"
    };

    TlsTestServer(const std::string& certificateFile, const std::string& keyFile, Mode mode,
                  std::string response = {});
    ~TlsTestServer();

    unsigned short Port() const;
    // The raw text of the last HTTP request read (head and body).
    std::string LastRequest() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace cardroom::tests
