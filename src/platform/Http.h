#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace cardroom::platform {

// How the transport reaches a server. Certificate and host-name verification are always on; only the trust
// anchors are configurable.
struct TransportSettings {
    // PEM file of the certificate authorities to trust (the local server's CA). Empty: the system's store.
    std::string caFile;
    // Name resolution, TCP connect and TLS handshake (and the WebSocket upgrade) together.
    std::chrono::milliseconds connectTimeout{10'000};
    // Writing a request and reading its whole answer.
    std::chrono::milliseconds requestTimeout{15'000};
};

struct HttpRequest {
    std::string method = "POST"; // "POST" or "GET"
    std::string url;             // https://host[:port]/path[?query]
    // Sent in this order; a name given twice keeps its last value.
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body; // sent byte for byte
};

struct HttpResponse {
    // False when the exchange ended without an answer (no connection, TLS refused, time-out, abort); the
    // status code is then 0 and `reason` says what happened.
    bool hasResponse = false;
    int statusCode = 0;
    std::string reason; // the status line's reason phrase, or the failure's description
    std::string body;   // raw bytes (UTF-8 text or an image)
};

// HTTPS client. Requests may be issued from any thread; completions are delivered on the main thread, once
// per request. Requests in flight are independent of each other.
class IHttpClient {
public:
    using Completion = std::function<void(const HttpResponse&)>;

    virtual ~IHttpClient() = default;

    virtual void Send(HttpRequest request, Completion completion) = 0;

    // GET of a picture (an avatar): the body is the image file's bytes.
    void GetImage(std::string url, Completion completion) {
        HttpRequest request;
        request.method = "GET";
        request.url = std::move(url);
        Send(std::move(request), std::move(completion));
    }
};

} // namespace cardroom::platform
