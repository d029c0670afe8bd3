// cardroom-server: the local game server. A pool of threads (one per core) runs the TLS port and the sockets;
// the HTTPS endpoints, the realtime hub and the game run on one strand of it; see server/net/EventLoop.h.
#include "engine/log/Log.h"
#include "server/api/ApiService.h"
#include "server/api/Economy.h"
#include "server/config/ServerSettings.h"
#include "server/match/HubBinding.h"
#include "server/match/MatchService.h"
#include "server/match/MatchSettings.h"
#include "server/net/EventLoop.h"
#include "server/net/HttpRouter.h"
#include "server/net/RealtimeHub.h"
#include "server/net/TlsServer.h"
#include "server/security/JwtIssuer.h"
#include "server/security/LocalCertificates.h"
#include "server/security/SecretStore.h"
#include "server/storage/Database.h"
#include "server/storage/GameStore.h"
#include "server/storage/WalCheckpointer.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <thread>

namespace {

using namespace cardroom;
using namespace cardroom::server;

engine::LogLevel ToLogLevel(const std::string& name) {
    if (name == "debug") {
        return engine::LogLevel::Debug;
    }
    if (name == "warning") {
        return engine::LogLevel::Warning;
    }
    if (name == "error") {
        return engine::LogLevel::Error;
    }
    return engine::LogLevel::Info;
}

std::int64_t WallClockMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

server::match::MatchSettings ToMatchSettings(const config::ServerSettings& settings) {
    server::match::MatchSettings matchSettings;
    matchSettings.botFillDelay = settings.botFillWait;
    matchSettings.botThinkMin = settings.botThinkMin;
    matchSettings.botThinkMax = settings.botThinkMax;
    // A person with nothing to add is passed for after a pause like a bot's think time.
    matchSettings.autoPassMin = settings.botThinkMin;
    matchSettings.autoPassMax = settings.botThinkMax;
    matchSettings.turnTimeoutMs = static_cast<int>(settings.turnTimeout.count());
    matchSettings.seed = settings.seed.value_or(0);
    return matchSettings;
}

void PrepareDataDirectory(const std::filesystem::path& directory) {
    std::filesystem::create_directories(directory);
    // Keys and secrets live here: the folder is the owner's alone.
    ::chmod(directory.c_str(), 0700);
}

// Every socket is a descriptor: the soft limit (often 1 024) goes up to the hard one. Returns what is
// allowed.
rlim_t RaiseDescriptorLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) {
        return 1024;
    }
    if (limit.rlim_cur < limit.rlim_max) {
        rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max;
        if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) {
            limit = raised;
        }
    }
    return limit.rlim_cur;
}

int Run(const config::ServerSettings& settings) {
    PrepareDataDirectory(settings.dataDirectory);
    if (settings.seed) {
        engine::Log::Error("*** --seed " + std::to_string(*settings.seed) +
                           ": every deal, bot and room id follows from this number, so anybody who knows it "
                           "can predict every hand. For tests only; never serve players like this. ***");
    }
    const auto certificates = security::EnsureLocalCertificates(settings.dataDirectory);
    const security::JwtIssuer jwt(security::LoadOrCreateSecret(settings.dataDirectory / "jwt-secret", 64));
    const std::string debugSecret =
        settings.debugSecret.empty()
            ? security::LoadOrCreateSecret(settings.dataDirectory / "debug-secret", 32)
            : settings.debugSecret;

    // Declaration order is teardown order in reverse: the game goes before the loop, whose pending socket
    // handlers are destroyed with it and still detach from the hub, which goes last.
    net::HttpRouter router(jwt, debugSecret);
    net::RealtimeHub hub;
    // By default one per core, at most four: the game runs on one strand, so more threads only share the TLS
    // work, and each hand-over between threads may wake one, which on a host whose cores are busy waits for a
    // time slice (the load figures in README.md: the tail of a move's answer grows with the threads).
    const unsigned threads = settings.ioThreads != 0 ? settings.ioThreads
                                                     : std::clamp(std::thread::hardware_concurrency(), 1u,
                                                                  config::kMaxDefaultIoThreads);
    net::EventLoop loop(threads);

    storage::Database database(settings.databasePath);
    storage::GameStore store(database);
    const storage::WalCheckpointer checkpointer(database, std::chrono::seconds(1));
    api::Economy economy(store, api::EconomyRules{}, WallClockMs, settings.seed);
    api::ApiService endpoints(economy, jwt, settings.sessionLifetime);
    endpoints.Register(router);
    server::match::HubOutbox outbox(hub);
    server::match::MatchService matches(economy, outbox, loop, ToMatchSettings(settings));
    server::match::BindToHub(matches, hub);

    net::TlsServerOptions options;
    options.host = settings.host;
    options.port = settings.port;
    options.certificateChainFile = certificates.serverChain;
    options.privateKeyFile = certificates.serverKey;
    options.maxBodyBytes = settings.maxBodyBytes;
    options.maxFrameBytes = settings.maxFrameBytes;
    options.maxOutboxBytes = settings.maxOutboxBytes;
    options.maxOutboxFrames = settings.maxOutboxFrames;
    options.handshakeTimeout = settings.handshakeTimeout;
    options.pingInterval = settings.pingInterval;
    options.pingTimeout = settings.pingTimeout;
    options.socketMessages = {static_cast<double>(settings.maxSocketMessagesPerSecond),
                              settings.rateLimitGrace};
    options.httpRequests = {static_cast<double>(settings.maxHttpRequestsPerSecond), settings.rateLimitGrace};
    // Room for the database, the log and the listening socket besides the connections.
    const rlim_t descriptors = RaiseDescriptorLimit();
    options.maxConnections = std::min<std::size_t>(
        settings.maxConnections, descriptors > 64 ? static_cast<std::size_t>(descriptors - 64) : 1);
    net::TlsServer server(loop, options, router, hub, jwt);
    server.Start();

    engine::Log::Info("cardroom-server listening on https://" + settings.host + ":" +
                      std::to_string(server.Port()) + " (data " + settings.dataDirectory.string() + ", " +
                      std::to_string(threads) + " threads, up to " + std::to_string(options.maxConnections) +
                      " connections)");
    if (!settings.portFile.empty()) {
        security::WriteFileAtomically(settings.portFile, std::to_string(server.Port()) + "\n", 0644);
    }

    bool stopping = false;
    net::TimerHandle shutdownPoll;
    std::function<void(int)> pollShutdown = [&](int attemptsLeft) {
        if (server.OpenConnectionCount() == 0 || attemptsLeft == 0) {
            loop.Stop();
            return;
        }
        shutdownPoll = loop.Schedule(std::chrono::milliseconds(20),
                                     [&, attemptsLeft] { pollShutdown(attemptsLeft - 1); });
    };
    loop.OnTerminationSignal([&](int signal) {
        if (stopping) {
            return;
        }
        stopping = true;
        engine::Log::Info(std::string("Stopping on ") + (signal == SIGINT ? "SIGINT" : "SIGTERM"));
        server.Stop();
        // Close frames and TLS shutdowns get a moment to leave before the loop ends.
        pollShutdown(100);
    });

    loop.Run();
    server.Stop();
    // Sockets still closing when the loop ended report nothing more to the game.
    hub.SetGameEvents({});
    engine::Log::Info("cardroom-server stopped");
    engine::Log::Flush();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    auto parsed = config::ParseSettings(argc, argv);
    if (parsed.exitCode) {
        (*parsed.exitCode == 0 ? std::cout : std::cerr) << parsed.output;
        return *parsed.exitCode;
    }
    const auto& settings = parsed.settings;
    engine::LogOptions logOptions;
    logOptions.minimumLevel = ToLogLevel(settings.logLevel);
    logOptions.fileDirectory = settings.logDirectory;
    logOptions.fileName = "cardroom-server.log";
    engine::Log::Configure(logOptions);
    try {
        return Run(settings);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("cardroom-server cannot run: ") + e.what());
        engine::Log::Flush();
        return 1;
    }
}
