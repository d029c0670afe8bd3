// The game server under load: the real cardroom-server on loopback TLS, and simulated clients (one thread
// each, each a SocketCluster client on its own TLS WebSocket) that sign in, sit at tables with bots, play
// every move the moment it is theirs from the playable-card list, and start a new game when theirs ends,
// until the time is up. Reports the messages per second the clients received and the 50th and 99th percentile
// of the time from a move to its PlayedCard. Stops by itself.
//
//   CARDROOM_LOAD_CLIENTS (default 500), CARDROOM_LOAD_SECONDS (default 60), CARDROOM_LOAD_BOT_THINK_MS (100)
#include "TlsTestClient.h"
#include "integration/server_game/ClientMove.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using cardroom::tests::TestSocket;
using cardroom::tests::TlsPeer;
using Clock = std::chrono::steady_clock;
using nlohmann::json;

int EnvInt(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value ? std::atoi(value) : fallback;
}

struct ClientTotals {
    std::uint64_t received = 0;
    std::uint64_t sent = 0;
    std::uint64_t games = 0;
    std::uint64_t refusedMoves = 0;
    std::vector<double> latencyMs;
    bool failed = false;
};

void RunClient(const TlsPeer& peer, int index, Clock::time_point deadline, ClientTotals& totals) {
    const std::string uid = "load" + std::to_string(index);
    const auto signIn = cardroom::tests::HttpsPost(
        peer, "/api/auth/fb",
        json{{"uid", uid}, {"zone", "fb"}, {"access_token", "t"}, {"name", uid}}.dump());
    if (signIn.status != 200) {
        totals.failed = true;
        return;
    }
    const auto profile = json::parse(signIn.body);
    const std::string jwt = profile["jwt"];
    const std::string me = profile["userId"];
    TestSocket socket(peer);
    if (socket.Connect("/socket/socketcluster/?token=" + jwt) != 101) {
        totals.failed = true;
        return;
    }
    socket.Handshake();
    int cid = 10;
    auto send = [&](const json& frame) {
        json copy = frame;
        copy["cid"] = ++cid;
        socket.SendFrame(copy);
        ++totals.sent;
    };
    auto publish = [&](const std::string& channel, const json& data) {
        send({{"event", "#publish"}, {"data", {{"channel", channel}, {"data", data}}}});
    };
    const std::string userServer = "user_" + me + "_server";
    send({{"event", "#subscribe"}, {"data", {{"channel", "user_" + me + "_client"}}}});
    auto findRoom = [&] { publish(userServer, {{"event", 1}, {"userId", me}, {"roomType", "small"}}); };
    findRoom();

    std::string room;
    json next;
    bool tableEmpty = true;
    int action = 0;
    int actedAt = -1;
    Clock::time_point movedAt{};
    bool moved = false; // a move of ours waits for its PlayedCard
    auto maybeAct = [&] {
        if (next.is_object() && next.value("nextUser", "") == me && actedAt != action) {
            actedAt = action;
            publish(userServer, {{"event", 10}, {"roomId", room}, {"userId", me}});
        }
    };
    while (Clock::now() < deadline && !socket.IsClosed()) {
        const auto frame = socket.ReceiveFrame(200ms);
        if (!frame || frame->value("event", "") != "#publish") {
            continue;
        }
        ++totals.received;
        const json& data = (*frame)["data"]["data"];
        switch (data.value("event", -1)) {
        case 2: // JoinRoom
            room = data["roomId"];
            send({{"event", "#subscribe"}, {"data", {{"channel", "room_" + room + "_client"}}}});
            publish("room_" + room + "_server", {{"event", 33}, {"roomId", room}, {"userId", me}});
            break;
        case 9: // OpenFirstCard
            next = data["nextUserData"];
            tableEmpty = true;
            action = 0;
            actedAt = -1;
            maybeAct();
            break;
        case 7: // PlayedCard
            if (moved && data["playedCardData"].value("userId", "") == me) {
                totals.latencyMs.push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - movedAt).count());
                moved = false;
            }
            next = data["nextUserData"];
            tableEmpty = !data["roundEndData"].is_null();
            action = data.value("actionIndex", 0);
            maybeAct();
            break;
        case 5: { // ValidCards
            const json move = cardroom::tests::ClientMove(data["cards"], next, tableEmpty, me, room);
            if (move.is_null()) {
                break; // nothing to add: the server passes for the player
            }
            movedAt = Clock::now();
            moved = true;
            publish("room_" + room + "_server", move);
            break;
        }
        case 37: // the table again: a refused move
            ++totals.refusedMoves;
            moved = false;
            break;
        case 32: // GameEndData: leave the table to the bots and sit down again
            ++totals.games;
            next = json();
            publish(userServer, {{"event", 27}, {"roomId", room}, {"userId", me}});
            break;
        case 27: // ForceLeaveUser
            findRoom();
            break;
        case 21: // AllowPlay
            if (!data.value("allowPlay", false)) {
                std::this_thread::sleep_for(200ms);
                findRoom();
            }
            break;
        default:
            break;
        }
    }
}

// The server binary with its own data directory and a real database file, quiet logs.
class LoadServer {
public:
    LoadServer()
        : _root(std::filesystem::temp_directory_path() /
                ("cardroom-load-" + std::to_string(std::random_device{}()))) {
        std::filesystem::create_directories(_root / "data");
    }
    ~LoadServer() {
        Stop();
        std::error_code ec;
        std::filesystem::remove_all(_root, ec);
    }
    bool Start(int botThinkMs) {
        const auto portFile = _root / "port";
        std::vector<std::string> arguments = {CARDROOM_SERVER_BINARY,
                                              "--data-dir",
                                              (_root / "data").string(),
                                              "--port",
                                              "0",
                                              "--port-file",
                                              portFile.string(),
                                              "--db",
                                              (_root / "load.db").string(),
                                              "--log-level",
                                              "warning",
                                              "--bot-think-ms",
                                              std::to_string(botThinkMs),
                                              "--bot-fill-wait-ms",
                                              "300",
                                              "--ping-timeout-ms",
                                              "60000"};
        _pid = ::fork();
        if (_pid == 0) {
            std::vector<char*> argv;
            for (auto& argument : arguments) {
                argv.push_back(argument.data());
            }
            argv.push_back(nullptr);
            const std::string log = (_root / "server.log").string();
            std::freopen(log.c_str(), "w", stdout);
            std::freopen(log.c_str(), "a", stderr);
            ::execv(argv[0], argv.data());
            std::_Exit(127);
        }
        for (int i = 0; i < 300; ++i) {
            std::ifstream file(portFile);
            int port = 0;
            if (file >> port && port > 0) {
                _port = static_cast<std::uint16_t>(port);
                return true;
            }
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }
    void Stop() {
        if (_pid > 0) {
            ::kill(_pid, SIGTERM);
            int status = 0;
            ::waitpid(_pid, &status, 0);
            _pid = -1;
        }
    }
    TlsPeer Peer() const { return TlsPeer{_port, _root / "data" / "ca.pem", "127.0.0.1"}; }

private:
    std::filesystem::path _root;
    int _pid = -1;
    std::uint16_t _port = 0;
};

double Percentile(std::vector<double>& values, double p) {
    if (values.empty()) {
        return 0;
    }
    const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(index), values.end());
    return values[index];
}

void ServerLoad(benchmark::State& state) {
    const int clients = EnvInt("CARDROOM_LOAD_CLIENTS", 500);
    const int seconds = EnvInt("CARDROOM_LOAD_SECONDS", 60);
    const int think = EnvInt("CARDROOM_LOAD_BOT_THINK_MS", 100);
    for (auto _ : state) {
        LoadServer server;
        if (!server.Start(think)) {
            state.SkipWithError("the server did not start");
            return;
        }
        const TlsPeer peer = server.Peer();
        std::vector<ClientTotals> totals(static_cast<std::size_t>(clients));
        std::vector<std::thread> threads;
        const auto start = Clock::now();
        const auto deadline = start + std::chrono::seconds(seconds);
        for (int i = 0; i < clients; ++i) {
            threads.emplace_back(
                [&, i] { RunClient(peer, i, deadline, totals[static_cast<std::size_t>(i)]); });
        }
        for (auto& thread : threads) {
            thread.join();
        }
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        server.Stop();

        ClientTotals all;
        int failed = 0;
        for (auto& one : totals) {
            all.received += one.received;
            all.sent += one.sent;
            all.games += one.games;
            all.refusedMoves += one.refusedMoves;
            all.latencyMs.insert(all.latencyMs.end(), one.latencyMs.begin(), one.latencyMs.end());
            failed += one.failed ? 1 : 0;
        }
        state.counters["clients"] = clients - failed;
        state.counters["received_per_s"] = static_cast<double>(all.received) / elapsed;
        state.counters["sent_per_s"] = static_cast<double>(all.sent) / elapsed;
        state.counters["moves"] = static_cast<double>(all.latencyMs.size());
        state.counters["games"] = static_cast<double>(all.games);
        state.counters["refused"] = static_cast<double>(all.refusedMoves);
        state.counters["move_p50_ms"] = Percentile(all.latencyMs, 0.50);
        state.counters["move_p99_ms"] = Percentile(all.latencyMs, 0.99);
    }
}

BENCHMARK(ServerLoad)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
