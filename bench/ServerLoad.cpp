// The game server under load: the real cardroom-server on loopback TLS, and simulated clients (one thread
// each, each a SocketCluster client on its own TLS WebSocket with TCP_NODELAY) that sign in and, by mode:
//
//   flat   sit at tables with bots and play every move the moment it is theirs (today's stress);
//   paced  play like people: each move after a think time drawn from a log-normal around 2 s, kept to 1-4 s;
//   idle   stay connected (subscribed, answering pings) and do nothing else: how many sockets a server holds.
//
// Reports the time until every client had its socket (connect_s), the messages per second the clients
// received, the 50th and 99th percentile and the maximum of the time from a move to its PlayedCard, and the
// CPU the server used (cores busy on average, from /proc). Stops by itself.
//
//   CARDROOM_LOAD_MODE (flat, paced, idle; default flat), CARDROOM_LOAD_CLIENTS (default 500),
//   CARDROOM_LOAD_SECONDS (default 60), CARDROOM_LOAD_BOT_THINK_MS (100 flat, 1000 paced),
//   CARDROOM_LOAD_SERVER (another server binary, to compare two builds in one run),
//   CARDROOM_LOAD_SERVER_ARGS (more arguments for it, split at spaces, e.g. "--io-threads 1")
#include "support/server/TlsTestClient.h"
#include "integration/server_game/ClientMove.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <pthread.h>
#include <random>
#include <signal.h>
#include <sstream>
#include <sys/resource.h>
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

std::string EnvText(const char* name, std::string fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::string(value) : std::move(fallback);
}

enum class Mode { Flat, Paced, Idle };

struct ClientTotals {
    std::uint64_t received = 0;
    std::uint64_t sent = 0;
    std::uint64_t games = 0;
    std::uint64_t refusedMoves = 0;
    std::vector<double> latencyMs;
    Clock::time_point connectedAt{};
    bool failed = false;
};

// The first reasons clients failed for, printed once at the end.
std::mutex failuresMutex;
std::map<std::string, int> failures;
void NoteFailure(const std::string& reason) {
    const std::lock_guard lock(failuresMutex);
    ++failures[reason.substr(0, 80)];
}

// A person's think time: log-normal with a median of 2 s, kept to 1-4 s.
std::chrono::milliseconds ThinkTime(std::mt19937& random) {
    std::lognormal_distribution<double> seconds(std::log(2.0), 0.4);
    return std::chrono::milliseconds(static_cast<int>(std::clamp(seconds(random), 1.0, 4.0) * 1000));
}

void PlayClient(const TlsPeer& peer, Mode mode, int index, Clock::time_point deadline, ClientTotals& totals) {
    const std::string uid = "load" + std::to_string(index);
    std::mt19937 random(static_cast<unsigned>(index) * 7919u + 1u);
    const auto signIn = cardroom::tests::HttpsPost(
        peer, "/api/auth/fb",
        json{{"uid", uid}, {"zone", "fb"}, {"access_token", "t"}, {"name", uid}}.dump());
    if (signIn.status != 200) {
        totals.failed = true;
        NoteFailure("sign-in " + std::to_string(signIn.status) + " " + signIn.error);
        return;
    }
    const auto profile = json::parse(signIn.body);
    const std::string jwt = profile["jwt"];
    const std::string me = profile["userId"];
    TestSocket socket(peer);
    if (const int status = socket.Connect("/socket/socketcluster/?token=" + jwt); status != 101) {
        totals.failed = true;
        NoteFailure("socket " + std::to_string(status));
        return;
    }
    socket.Handshake();
    totals.connectedAt = Clock::now();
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
    if (mode == Mode::Idle) {
        while (Clock::now() < deadline && !socket.IsClosed()) {
            if (socket.ReceiveFrame(1s)) {
                ++totals.received;
            }
        }
        return;
    }
    auto findRoom = [&] { publish(userServer, {{"event", 1}, {"userId", me}, {"roomType", "small"}}); };
    findRoom();

    std::string room;
    json next;
    bool tableEmpty = true;
    int action = 0;
    int actedAt = -1;
    std::optional<Clock::time_point> actAt; // a paced move waits for its think time
    Clock::time_point movedAt{};
    bool moved = false; // a move of ours waits for its PlayedCard
    auto askForCards = [&] { publish(userServer, {{"event", 10}, {"roomId", room}, {"userId", me}}); };
    auto maybeAct = [&] {
        if (next.is_object() && next.value("nextUser", "") == me && actedAt != action) {
            actedAt = action;
            if (mode == Mode::Paced) {
                actAt = Clock::now() + ThinkTime(random);
            } else {
                askForCards();
            }
        }
    };
    while (Clock::now() < deadline && !socket.IsClosed()) {
        auto wait = std::chrono::milliseconds(200);
        if (actAt) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*actAt - Clock::now());
            if (left.count() <= 0) {
                actAt.reset();
                askForCards();
                continue;
            }
            wait = std::min(wait, left);
        }
        const auto frame = socket.ReceiveFrame(wait);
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
            actAt.reset();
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
            actAt.reset();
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
            actAt.reset();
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

// A client that cannot get its descriptors (ten thousand sockets near the limit) tries again a little later.
void RunClient(const TlsPeer& peer, Mode mode, int index, Clock::time_point deadline, ClientTotals& totals) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        try {
            totals = ClientTotals{};
            PlayClient(peer, mode, index, deadline, totals);
            return;
        } catch (const std::exception& e) {
            totals.failed = true;
            NoteFailure(e.what());
            std::this_thread::sleep_for(std::chrono::milliseconds(500 * (attempt + 1)));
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
    bool Start(const std::string& binary, int botThinkMs, const std::string& extraArguments) {
        const auto portFile = _root / "port";
        std::vector<std::string> arguments = {binary,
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
        std::istringstream extra(extraArguments);
        for (std::string word; extra >> word;) {
            arguments.push_back(word);
        }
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
    // The server's user and system CPU so far, in seconds.
    double CpuSeconds() const {
        std::ifstream stat("/proc/" + std::to_string(_pid) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        const auto close = text.rfind(')');
        if (close == std::string::npos) {
            return 0;
        }
        std::istringstream fields(text.substr(close + 2));
        std::string field;
        double ticks = 0;
        for (int i = 3; i <= 15 && fields >> field; ++i) {
            if (i == 14 || i == 15) { // utime, stime
                ticks += std::stod(field);
            }
        }
        return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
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

// Ten thousand clients are ten thousand threads: small stacks keep that within memory.
class SmallThread {
public:
    explicit SmallThread(std::function<void()> body) : _body(std::move(body)) {
        pthread_attr_t attributes;
        pthread_attr_init(&attributes);
        pthread_attr_setstacksize(&attributes, 512 * 1024);
        _started = pthread_create(&_thread, &attributes, &SmallThread::Enter, this) == 0;
        pthread_attr_destroy(&attributes);
        if (!_started) {
            _body();
        }
    }
    SmallThread(const SmallThread&) = delete;
    SmallThread& operator=(const SmallThread&) = delete;
    void Join() {
        if (_started) {
            pthread_join(_thread, nullptr);
        }
    }

private:
    static void* Enter(void* self) {
        static_cast<SmallThread*>(self)->_body();
        return nullptr;
    }
    std::function<void()> _body;
    pthread_t _thread{};
    bool _started = false;
};

// Each simulated client holds four descriptors (its socket and its own io_context's epoll, eventfd and
// timer), and more while it signs in: the soft limit goes to the hard one, and past it to `wanted` where the
// process may raise the hard limit (root). The server it starts inherits the limit.
void RaiseDescriptorLimit(rlim_t wanted) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) {
        return;
    }
    if (limit.rlim_max < wanted) {
        rlimit raised{wanted, wanted};
        if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) {
            return;
        }
    }
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
}

void ServerLoad(benchmark::State& state) {
    const std::string modeName = EnvText("CARDROOM_LOAD_MODE", "flat");
    const Mode mode = modeName == "paced" ? Mode::Paced : modeName == "idle" ? Mode::Idle : Mode::Flat;
    const int clients = EnvInt("CARDROOM_LOAD_CLIENTS", 500);
    const int seconds = EnvInt("CARDROOM_LOAD_SECONDS", 60);
    const int think = EnvInt("CARDROOM_LOAD_BOT_THINK_MS", mode == Mode::Paced ? 1000 : 100);
    const std::string binary = EnvText("CARDROOM_LOAD_SERVER", CARDROOM_SERVER_BINARY);
    RaiseDescriptorLimit(static_cast<rlim_t>(clients) * 5 + 1024);
    for (auto _ : state) {
        LoadServer server;
        if (!server.Start(binary, think, EnvText("CARDROOM_LOAD_SERVER_ARGS", ""))) {
            state.SkipWithError("the server did not start");
            return;
        }
        const TlsPeer peer = server.Peer();
        std::vector<ClientTotals> totals(static_cast<std::size_t>(clients));
        std::vector<std::unique_ptr<SmallThread>> threads;
        const double cpuAtStart = server.CpuSeconds();
        const auto start = Clock::now();
        const auto deadline = start + std::chrono::seconds(seconds);
        for (int i = 0; i < clients; ++i) {
            threads.push_back(std::make_unique<SmallThread>(
                [&, i] { RunClient(peer, mode, i, deadline, totals[static_cast<std::size_t>(i)]); }));
        }
        for (auto& thread : threads) {
            thread->Join();
        }
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        const double cpu = server.CpuSeconds() - cpuAtStart;
        server.Stop();

        ClientTotals all;
        int failed = 0;
        Clock::time_point lastConnected = start;
        int connected = 0;
        for (auto& one : totals) {
            connected += one.connectedAt != Clock::time_point{} ? 1 : 0;
            all.received += one.received;
            all.sent += one.sent;
            all.games += one.games;
            all.refusedMoves += one.refusedMoves;
            all.latencyMs.insert(all.latencyMs.end(), one.latencyMs.begin(), one.latencyMs.end());
            failed += one.failed ? 1 : 0;
            lastConnected = std::max(lastConnected, one.connectedAt);
        }
        state.SetLabel(modeName + " " + binary);
        state.counters["clients"] = clients - failed;
        state.counters["connected"] = connected;
        state.counters["connect_s"] = std::chrono::duration<double>(lastConnected - start).count();
        state.counters["received_per_s"] = static_cast<double>(all.received) / elapsed;
        state.counters["sent_per_s"] = static_cast<double>(all.sent) / elapsed;
        state.counters["moves"] = static_cast<double>(all.latencyMs.size());
        state.counters["games"] = static_cast<double>(all.games);
        state.counters["refused"] = static_cast<double>(all.refusedMoves);
        state.counters["move_p50_ms"] = Percentile(all.latencyMs, 0.50);
        state.counters["move_p99_ms"] = Percentile(all.latencyMs, 0.99);
        state.counters["move_max_ms"] =
            all.latencyMs.empty() ? 0 : *std::max_element(all.latencyMs.begin(), all.latencyMs.end());
        state.counters["server_cores"] = cpu / elapsed;
        const std::lock_guard lock(failuresMutex);
        for (const auto& [reason, count] : failures) {
            std::fprintf(stderr, "%d clients failed: %s\n", count, reason.c_str());
        }
        failures.clear();
    }
}

BENCHMARK(ServerLoad)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
