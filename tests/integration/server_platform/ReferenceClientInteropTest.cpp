#include "support/server/ServerProcess.h"
#include "support/server/TlsTestClient.h"
#include "interop/PeerProcess.h"
#include "support/server/InProcessServerFixture.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <random>
#include <set>
#include <thread>

namespace cardroom::tests {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
namespace net = server::net;
namespace security = server::security;

// Runs a script of tests/interop_server with node; its report lines up to "DONE" or "FAIL ...".
std::vector<std::string> RunReferenceClient(std::vector<std::string> arguments) {
    const std::filesystem::path dir = CARDROOM_INTEROP_SERVER_DIR;
    EXPECT_TRUE(std::filesystem::exists(dir / "node_modules" / "socketcluster-client"))
        << "npm ci in tests/interop_server first (./run does it)";
    arguments.insert(arguments.begin(), "node");
    PeerProcess client(dir.string(), arguments);
    std::vector<std::string> lines;
    while (auto line = client.NextLine(20s)) {
        lines.push_back(*line);
        if (*line == "DONE" || line->starts_with("FAIL")) {
            break;
        }
    }
    return lines;
}

// Our TLS server and broker in this process, on their own thread, behind a tiny game: the welcome is answered
// with event 14, "findRoom" seats the user in room "r1" and answers event 2, the room greeting is answered on
// the room channel with event 9.
class ReferenceClientInteropTest : public InProcessServerFixture {
protected:
    void SetUp() override {
        hub.SetGameEvents({
            .onUserConnected = {},
            .onUserDisconnected = {},
            .onPublish =
                [this](const std::string& user, const std::string&, const json& data) {
                    const int event = data.value("event", -1);
                    if (event == 0) {
                        hub.SendToUser(user, {{"event", 14}});
                    } else if (event == 1) {
                        seated.insert(user);
                        hub.SendToUser(user, {{"event", 2}, {"roomId", "r1"}, {"roomType", "small"}});
                    } else if (event == 33) {
                        hub.SendToRoom("r1", {{"event", 9}, {"roomId", "r1"}});
                    }
                },
            .isSeated = [this](const std::string& user,
                               const std::string& room) { return room == "r1" && seated.contains(user); },
        });
        net::TlsServerOptions options;
        options.pingInterval = 300ms;
        options.pingTimeout = 1500ms;
        StartServer(options);
    }

    // Runs the reference client; its report lines up to "DONE" or "FAIL ...".
    std::vector<std::string> RunClient(const std::string& user, const std::string& token) {
        return RunReferenceClient({"client.js", "--port", std::to_string(server->Port()), "--ca", caFile.string(),
                                   "--token", token, "--user", user, "--other", "u2"});
    }

    std::set<std::string> seated; // touched on the server's thread only
};

TEST_F(ReferenceClientInteropTest, TheReferenceClientConnectsSubscribesAndReceivesPublications) {
    const auto lines = RunClient("u1", jwt.Sign("u1", 1h));

    const std::vector<std::string> expected = {
        "CONNECT isAuthenticated=false",
        "AUTHENTICATE sub=u1",
        "LISTEN",
        "SUBSCRIBED user_u1_client",
        "REFUSED_SUBSCRIBE user_u2_client",
        "REFUSED_SUBSCRIBE room_r1_client",
        "REFUSED_PUBLISH user_u1_server",
        "PUBLICATION user_u1_client 14",
        "PUBLICATION user_u1_client 2",
        "SUBSCRIBED room_r1_client",
        "PUBLICATION room_r1_client 9",
        "ALIVE after pings",
        "DONE",
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(ReferenceClientInteropTest, TheReferenceClientIsRefusedWithoutAValidToken) {
    const auto lines = RunClient("u1", "not-a-token");
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines.back().starts_with("FAIL connect")) << lines.back();
}

// The whole local server: sign-in over HTTPS, then the reference client through a table up to the deal.
TEST(ReferenceClientOnTheLocalServer, SignsInAndPlaysUpToTheDeal) {
    ServerProcess server;
    ASSERT_TRUE(server.Start({"--bot-fill-wait-ms", "100", "--bot-think-ms", "50"})) << server.Log();
    const TlsPeer peer{server.Port(), server.DataDirectory() / "ca.pem"};
    const auto signIn = HttpsPost(peer, "/api/auth/fb",
                                  R"({"uid":"interop-1","zone":"fb","device":null,"access_token":"t",)"
                                  R"("name":"Interop","avatarUrl":""})");
    ASSERT_EQ(signIn.status, 200) << signIn.error << signIn.body;
    const auto session = json::parse(signIn.body);

    const auto lines = RunReferenceClient({"game.js", "--port", std::to_string(server.Port()), "--ca",
                                           peer.caFile.string(), "--token", session["jwt"].get<std::string>(),
                                           "--user", session["userId"].get<std::string>()});
    const std::vector<std::string> expected = {
        "LISTEN",          "WELCOME lobby",  "ALLOWPLAY true", "JOINROOM small",
        "SUBSCRIBED room", "DEAL players=4", "DONE",
    };
    EXPECT_EQ(lines, expected) << server.Log();
    EXPECT_EQ(server.Stop(SIGTERM), 0);
}

} // namespace
} // namespace cardroom::tests
