#pragma once

#include "server/net/EventLoop.h"
#include "server/net/HttpRouter.h"
#include "server/net/RealtimeHub.h"
#include "server/net/TlsServer.h"
#include "server/security/JwtIssuer.h"
#include "server/security/LocalCertificates.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace cardroom::tests {

// Our TLS server and broker in this process, on a thread of their own, with the local certificates in a folder
// of the test's own. A test sets the hub's game events before StartServer().
class InProcessServerFixture : public ::testing::Test {
protected:
    // Starts the server with `options` on a free port, with the local certificates.
    void StartServer(cardroom::server::net::TlsServerOptions options) {
        const auto certificates = cardroom::server::security::EnsureLocalCertificates(_folder.Path());
        caFile = certificates.caCertificate;
        options.port = 0;
        options.certificateChainFile = certificates.serverChain;
        options.privateKeyFile = certificates.serverKey;
        server = std::make_unique<cardroom::server::net::TlsServer>(loop, options, router, hub, jwt);
        server->Start();
        _thread = std::thread([this] { loop.Run(); });
    }

    void TearDown() override {
        if (!_thread.joinable()) {
            return;
        }
        loop.Post([this] {
            server->Stop();
            // Let the close frames leave before the loop ends.
            _stopTimer = loop.Schedule(std::chrono::milliseconds(200), [this] { loop.Stop(); });
        });
        _thread.join();
        server.reset();
    }

    cardroom::server::security::JwtIssuer jwt{std::string(64, 's')};
    cardroom::server::net::EventLoop loop;
    cardroom::server::net::HttpRouter router{jwt, std::string(32, 'd')};
    cardroom::server::net::RealtimeHub hub;
    std::unique_ptr<cardroom::server::net::TlsServer> server;
    std::filesystem::path caFile;

private:
    TempFolder _folder{"cardroom-tls-server-"};
    std::thread _thread;
    cardroom::server::net::TimerHandle _stopTimer;
};

} // namespace cardroom::tests
