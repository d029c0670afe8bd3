// The game server under load: the real cardroom-server on loopback TLS, and simulated clients (one thread
// each, each a SocketCluster client on its own TLS WebSocket with TCP_NODELAY) that sign in and, by mode:
//
//   flat   sit at tables with bots and play every move the moment it is theirs (today's stress);
//   paced  play like people: each move after a think time drawn from a log-normal around 2 s, kept to 1-4 s;
//   idle   stay connected (subscribed, answering pings) and do nothing else: how many sockets a server holds.
//
// Reports the time until every client had its socket (connect_s, and its median; open_at_end: the sockets
// still open at the deadline, so open at once), the messages per second the clients received, the 50th and
// 99th percentile and the maximum of the time from a move to its PlayedCard, and the CPU the server used
// (cores busy on average, from /proc) and its resident memory at the end and at its peak.
// Clients beyond what one process's descriptor limit holds run in worker processes of their own (processes).
// Stops by itself.
//
//   CARDROOM_LOAD_MODE (flat, paced, idle; default flat), CARDROOM_LOAD_CLIENTS (default 500),
//   CARDROOM_LOAD_SECONDS (default 60), CARDROOM_LOAD_BOT_THINK_MS (100 flat, 1000 paced),
//   CARDROOM_LOAD_SERVER (another server binary, to compare two builds in one run),
//   CARDROOM_LOAD_SERVER_ARGS (more arguments for it, split at spaces, e.g. "--io-threads 1"),
//   CARDROOM_LOAD_CLIENTS_PER_PROCESS (default: what the descriptor limit holds)
#include "integration/server_game/ClientMove.h"
#include "support/server/TlsTestClient.h"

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
#include <stdexcept>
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
    bool open = false; // the socket was still open when the run ended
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
    if (signIn.status == 0) {
        throw std::runtime_error("sign-in " + signIn.error); // no answer (a full accept queue): again later
    }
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
        if (status == 0) {
            throw std::runtime_error("socket: no connection");
        }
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
        totals.open = !socket.IsClosed() && totals.connectedAt < deadline;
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
    totals.open = !socket.IsClosed() && totals.connectedAt < deadline;
}

// A client that cannot get its descriptors, or whose connection the server did not take (a full accept queue
// while thousands connect at once), tries again a little later, as a person's client would. Each failed try
// is counted in the failures printed at the end.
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
    // The server's resident memory now and at its peak (VmRSS, VmHWM), in KiB.
    std::pair<long, long> ResidentKib() const {
        std::ifstream status("/proc/" + std::to_string(_pid) + "/status");
        long resident = 0;
        long peak = 0;
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("VmRSS:", 0) == 0) {
                resident = std::atol(line.c_str() + 6);
            } else if (line.rfind("VmHWM:", 0) == 0) {
                peak = std::atol(line.c_str() + 6);
            }
        }
        return {resident, peak};
    }
    TlsPeer Peer() const { return TlsPeer{_port, _root / "data" / "ca.pem", "127.0.0.1"}; }
    const std::filesystem::path& Folder() const { return _root; }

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
// timer; the sign-in's connection before it the same four): the soft limit goes to the hard one, and past it
// to `wanted` where the process may raise the hard limit (it needs CAP_SYS_RESOURCE, which a root in a
// container may lack). The server it starts inherits the limit. Returns the soft limit now.
rlim_t RaiseDescriptorLimit(rlim_t wanted) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) {
        return 1024;
    }
    if (limit.rlim_max < wanted) {
        rlimit raised{wanted, wanted};
        if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) {
            return wanted;
        }
    }
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
    ::getrlimit(RLIMIT_NOFILE, &limit);
    return limit.rlim_cur;
}

constexpr rlim_t kDescriptorsPerClient = 5;
constexpr rlim_t kSpareDescriptors = 1024;

// The clients one process holds within its descriptor limit: more than that are split over processes,
// each with a limit of its own.
int ClientsPerProcess(rlim_t limit) {
    return limit > kSpareDescriptors + kDescriptorsPerClient
               ? static_cast<int>((limit - kSpareDescriptors) / kDescriptorsPerClient)
               : 1;
}

// Clients [begin, end), one thread each, until the deadline.
std::vector<ClientTotals> RunClients(const TlsPeer& peer, Mode mode, int begin, int end,
                                     Clock::time_point deadline) {
    std::vector<ClientTotals> totals(static_cast<std::size_t>(end - begin));
    std::vector<std::unique_ptr<SmallThread>> threads;
    for (int i = begin; i < end; ++i) {
        threads.push_back(std::make_unique<SmallThread>(
            [&, i] { RunClient(peer, mode, i, deadline, totals[static_cast<std::size_t>(i - begin)]); }));
    }
    for (auto& thread : threads) {
        thread->Join();
    }
    return totals;
}

// A worker process hands its clients' totals and failures to the parent in a file: one line per client
// (received, sent, games, refused moves, failed, open at the end, the steady clock at the connection or 0,
// the latencies), then one line per failure reason. Steady clock readings compare across processes
// (CLOCK_MONOTONIC).
void WriteTotals(const std::filesystem::path& file, const std::vector<ClientTotals>& totals) {
    std::ofstream out(file);
    out.precision(17);
    out << totals.size() << "\n";
    for (const auto& one : totals) {
        out << one.received << " " << one.sent << " " << one.games << " " << one.refusedMoves << " "
            << (one.failed ? 1 : 0) << " " << (one.open ? 1 : 0) << " "
            << (one.connectedAt == Clock::time_point{} ? 0 : one.connectedAt.time_since_epoch().count())
            << " " << one.latencyMs.size();
        for (const double ms : one.latencyMs) {
            out << " " << ms;
        }
        out << "\n";
    }
    const std::lock_guard lock(failuresMutex);
    for (const auto& [reason, count] : failures) {
        out << count << " " << reason << "\n";
    }
}

bool ReadTotals(const std::filesystem::path& file, std::vector<ClientTotals>& totals) {
    std::ifstream in(file);
    std::size_t count = 0;
    if (!(in >> count)) {
        return false;
    }
    for (std::size_t c = 0; c < count; ++c) {
        ClientTotals one;
        int failed = 0;
        int open = 0;
        Clock::rep connectedAt = 0;
        std::size_t latencies = 0;
        if (!(in >> one.received >> one.sent >> one.games >> one.refusedMoves >> failed >> open >>
              connectedAt >> latencies)) {
            return false;
        }
        one.failed = failed != 0;
        one.open = open != 0;
        if (connectedAt != 0) {
            one.connectedAt = Clock::time_point(Clock::duration(connectedAt));
        }
        one.latencyMs.resize(latencies);
        for (auto& ms : one.latencyMs) {
            in >> ms;
        }
        totals.push_back(std::move(one));
    }
    int times = 0;
    std::string reason;
    while (in >> times && std::getline(in >> std::ws, reason)) {
        const std::lock_guard lock(failuresMutex);
        failures[reason] += times;
    }
    return true;
}

// All clients: in this process when they fit its descriptors, otherwise in worker processes forked before
// any client thread exists (a worker ends with _Exit, so the server it shares with the parent is not stopped
// by a copy of the parent's objects).
std::vector<ClientTotals> RunAllClients(const TlsPeer& peer, Mode mode, int clients, int perProcess,
                                        Clock::time_point deadline, const std::filesystem::path& folder) {
    if (clients <= perProcess) {
        return RunClients(peer, mode, 0, clients, deadline);
    }
    const int workers = (clients + perProcess - 1) / perProcess;
    std::vector<pid_t> pids(static_cast<std::size_t>(workers), -1);
    for (int w = 0; w < workers; ++w) {
        const int begin = clients * w / workers;
        const int end = clients * (w + 1) / workers;
        const pid_t pid = ::fork();
        if (pid < 0) {
            NoteFailure("fork failed");
            continue;
        }
        if (pid == 0) {
            WriteTotals(folder / ("worker-" + std::to_string(w)),
                        RunClients(peer, mode, begin, end, deadline));
            std::fflush(nullptr);
            std::_Exit(0);
        }
        pids[static_cast<std::size_t>(w)] = pid;
    }
    std::vector<ClientTotals> totals;
    for (int w = 0; w < workers; ++w) {
        int status = -1;
        if (pids[static_cast<std::size_t>(w)] > 0) {
            ::waitpid(pids[static_cast<std::size_t>(w)], &status, 0);
        }
        const auto before = totals.size();
        if (!ReadTotals(folder / ("worker-" + std::to_string(w)), totals)) {
            NoteFailure("worker process " + std::to_string(w) + " left no totals (status " +
                        std::to_string(status) + ")");
            totals.resize(before +
                          static_cast<std::size_t>(clients * (w + 1) / workers - clients * w / workers));
            for (auto i = before; i < totals.size(); ++i) {
                totals[i].failed = true;
            }
        }
    }
    return totals;
}

void ServerLoad(benchmark::State& state) {
    const std::string modeName = EnvText("CARDROOM_LOAD_MODE", "flat");
    const Mode mode = modeName == "paced" ? Mode::Paced : modeName == "idle" ? Mode::Idle : Mode::Flat;
    const int clients = EnvInt("CARDROOM_LOAD_CLIENTS", 500);
    const int seconds = EnvInt("CARDROOM_LOAD_SECONDS", 60);
    const int think = EnvInt("CARDROOM_LOAD_BOT_THINK_MS", mode == Mode::Paced ? 1000 : 100);
    const std::string binary = EnvText("CARDROOM_LOAD_SERVER", CARDROOM_SERVER_BINARY);
    const rlim_t limit =
        RaiseDescriptorLimit(static_cast<rlim_t>(clients) * kDescriptorsPerClient + kSpareDescriptors);
    const int perProcess = EnvInt("CARDROOM_LOAD_CLIENTS_PER_PROCESS", ClientsPerProcess(limit));
    for (auto _ : state) {
        LoadServer server;
        if (!server.Start(binary, think, EnvText("CARDROOM_LOAD_SERVER_ARGS", ""))) {
            state.SkipWithError("the server did not start");
            return;
        }
        const TlsPeer peer = server.Peer();
        const double cpuAtStart = server.CpuSeconds();
        const auto start = Clock::now();
        const auto deadline = start + std::chrono::seconds(seconds);
        auto totals = RunAllClients(peer, mode, clients, std::max(1, perProcess), deadline, server.Folder());
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        const double cpu = server.CpuSeconds() - cpuAtStart;
        const auto [residentKib, peakKib] = server.ResidentKib();
        server.Stop();

        ClientTotals all;
        int failed = 0;
        Clock::time_point lastConnected = start;
        int connected = 0;
        int open = 0;
        for (auto& one : totals) {
            connected += one.connectedAt != Clock::time_point{} ? 1 : 0;
            open += one.open ? 1 : 0;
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
        state.counters["open_at_end"] = open; // all of them open at once, at the deadline
        state.counters["connect_s"] = std::chrono::duration<double>(lastConnected - start).count();
        std::vector<double> connectSeconds;
        for (const auto& one : totals) {
            if (one.connectedAt != Clock::time_point{}) {
                connectSeconds.push_back(std::chrono::duration<double>(one.connectedAt - start).count());
            }
        }
        state.counters["connect_p50_s"] = Percentile(connectSeconds, 0.50);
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
        state.counters["server_rss_mib"] = static_cast<double>(residentKib) / 1024;
        state.counters["server_peak_mib"] = static_cast<double>(peakKib) / 1024;
        state.counters["processes"] = clients <= perProcess ? 1 : (clients + perProcess - 1) / perProcess;
        const std::lock_guard lock(failuresMutex);
        for (const auto& [reason, count] : failures) {
            std::fprintf(stderr, "%d clients failed: %s\n", count, reason.c_str());
        }
        failures.clear();
    }
}

BENCHMARK(ServerLoad)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
