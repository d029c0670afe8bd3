#pragma once

#include "engine/json/Json.h"
#include "engine/runtime/MainThreadDispatcher.h"
#include "net/NetworkService.h"
#include "support/FakeHttpClient.h"
#include "support/FakeWebSocketTransport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cardroom::match::tests {

// A real NetworkService whose socket and HTTPS client are played by the test: the test is the server.
class RealtimeServerFixture : public ::testing::Test {
protected:
    static constexpr const char* PlayerId = "u-1001";

    engine::MainThreadDispatcher dispatcher;
    std::shared_ptr<cardroom::tests::FakeHttpClient> http =
        std::make_shared<cardroom::tests::FakeHttpClient>();
    std::shared_ptr<cardroom::tests::FakeWebSocketTransport> transport =
        std::make_shared<cardroom::tests::FakeWebSocketTransport>();
    // Destroyed after the network service: runs the socket's close that its destruction posts, as the
    // transport thread would (a task left queued would keep the socket's state and the transport alive
    // through each other).
    struct RunPendingOnExit {
        std::shared_ptr<cardroom::tests::FakeWebSocketTransport> transport;
        ~RunPendingOnExit() { transport->RunPending(); }
    } runPendingOnExit{transport};
    net::NetworkService network{
        net::NetworkServiceOptions{"127.0.0.1:8443", http, {transport, nullptr, &dispatcher, {}, {}}, [] {
                                       return std::string(PlayerId);
                                   }}};
    std::shared_ptr<cardroom::tests::FakeWebSocketTransport::Connection> connection;

    // Lets the transport and the main thread run until nothing is left to do.
    void Settle() {
        for (int i = 0; i < 4; ++i) {
            transport->Advance(std::chrono::milliseconds(5));
            dispatcher.Drain();
        }
    }

    // Connects and plays the server's side of the start-up exchange.
    void ConnectAndAuthenticate() {
        network.ConnectWebsocket("eyJhbGciOiJIUzI1NiJ9.e30.sig");
        Settle();
        connection = transport->Last();
        connection->Open();
        Settle();
        connection->Receive(R"({"rid":1,"data":{"id":"s-1","pingTimeout":20000,"isAuthenticated":true}})");
        connection->Receive(R"({"event":"listen"})");
        Settle();
    }

    void Publish(const std::string& channel, const std::string& payload) {
        connection->Receive(R"({"event":"#publish","data":{"channel":")" + channel + R"(","data":)" +
                            payload + "}}");
        Settle();
    }

    // Acknowledges every subscription of `channel` sent so far and not yet answered.
    void AcknowledgeSubscriptions(const std::string& channel) {
        Settle();
        for (; _answered < connection->sent.size(); ++_answered) {
            auto frame = engine::json::Value::parse(connection->sent[_answered], nullptr, false);
            if (frame.is_object() && frame.value("event", "") == "#subscribe" && frame["data"].is_object() &&
                frame["data"].value("channel", "") == channel) {
                connection->Receive(R"({"rid":)" + std::to_string(frame.value("cid", 0)) + "}");
            }
        }
        Settle();
    }

    // The event names of the bodies published on `channel`, in order.
    std::vector<std::string> Published(const std::string& channel) const {
        std::vector<std::string> names;
        for (const auto& body : PublishedBodies(channel)) {
            names.push_back(body.value("eventName", ""));
        }
        return names;
    }

    std::vector<engine::json::Ordered> PublishedBodies(const std::string& channel) const {
        std::vector<engine::json::Ordered> out;
        if (!connection) {
            return out;
        }
        for (const auto& text : connection->sent) {
            auto frame = engine::json::Ordered::parse(text, nullptr, false);
            if (frame.is_object() && frame.value("event", "") == "#publish" &&
                frame["data"].value("channel", "") == channel) {
                out.push_back(frame["data"]["data"]);
            }
        }
        return out;
    }

private:
    std::size_t _answered = 0;
};

} // namespace cardroom::match::tests
