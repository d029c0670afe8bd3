// The realtime codec's hot path: one typical PlayedCard publication, from frame text to a new body on the
// stream of its code. BM_OursAgainstNode runs ours and Node's JSON.parse with a dispatch by code
// (bench/node_decode.js, one child process for the run) in short turns, in the same run, and prints the ratio
// of each turn. The *JsonLayer variants read the frame through the JSON layer alone
// (WebsocketConverter::ReadJsonLayer), for the gain. A counting allocator reports the heap allocations per
// frame: none on the whole path once the reading thread's buffer and reused bodies are there (the stream
// holds one body, the next is read into another).

#include "net/NetworkService.h"
#include "net/Publication.h"
#include "net/SocketPublish.h"
#include "net/WebsocketConverter.h"
#include "net/bodies/PlayedCardBody.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

std::atomic<std::uint64_t> g_allocations{0};

} // namespace

// Every allocation of the program is counted (the benchmarks read the count around their loops). The
// replaced operators take from malloc and give back with free, which GCC, seeing them inlined, takes for a
// mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

using namespace cardroom;

namespace {

// A mid-round move of a four-player table, as the server publishes it (about 700 bytes).
const std::string PlayedCardFrame =
    R"({"event":"#publish","data":{"channel":"room_5f2a9c0e7b_client","data":{"event":7,"actionIndex":12,)"
    R"("roundIndex":3,"nextUserData":{"nextUser":"u-1002","attackers":["u-1001","u-1003","u-1004"],)"
    R"("defender":"u-1002","timeout":15000},"playedCardData":{"userId":"u-1001","isBot":false,"type":1,)"
    R"("card":"s9"},"turnData":[{"card":"h9","defendedBy":"hQ"},{"card":"d9","defendedBy":"dK"},)"
    R"({"card":"s9","defendedBy":""}],"deckData":{"deckCount":14,"trump":"c7","trumpSuit":3,"users":[]},)"
    R"("userData":{"userId":"u-1001","status":0,"cardsCount":4}}}})";

struct Fixture {
    engine::MainThreadDispatcher dispatcher;
    net::NetworkService service{
        net::NetworkServiceOptions{"127.0.0.1", nullptr, {nullptr, nullptr, &dispatcher, {}, {}}, {}}};
};

using Reader = engine::json::Result<net::WebsocketMessage> (*)(std::string_view);

// One frame from text to its stream, as the socket's reading thread does it.
void FrameToStreamOnce(Fixture& fixture, Reader read) {
    auto frame = read(PlayedCardFrame);
    fixture.service.OnWebsocketEvent(frame->publication);
}

void SetAllocationsPerFrame(benchmark::State& state, std::uint64_t before) {
    state.counters["allocs_per_frame"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
}

void FrameToStream(benchmark::State& state, Reader read) {
    Fixture fixture;
    FrameToStreamOnce(fixture, read); // the thread's buffers grow to the frame's size
    const auto before = g_allocations.load();
    for (auto _ : state) {
        FrameToStreamOnce(fixture, read);
    }
    SetAllocationsPerFrame(state, before);
    auto body = fixture.service.EventStreamOf(net::WebsocketHandlingEvents::PlayedCard).Value();
    if (!std::dynamic_pointer_cast<const net::PlayedCardBody>(body)) {
        state.SkipWithError("the frame did not reach the PlayedCard stream");
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(PlayedCardFrame.size()));
}

void BM_PlayedCardFrameToStream(benchmark::State& state) {
    FrameToStream(state, &net::WebsocketConverter::ReadJson);
}
BENCHMARK(BM_PlayedCardFrameToStream);

void BM_PlayedCardFrameToStreamJsonLayer(benchmark::State& state) {
    FrameToStream(state, &net::WebsocketConverter::ReadJsonLayer);
}
BENCHMARK(BM_PlayedCardFrameToStreamJsonLayer);

// What a fresh body would cost in allocations (a copy of the decoded body: the shared body and its vectors),
// which the reused bodies of the steady path save.
void BM_PlayedCardBodyCopy(benchmark::State& state) {
    auto frame = net::WebsocketConverter::ReadJson(PlayedCardFrame);
    std::string error;
    const auto decoded = std::dynamic_pointer_cast<const net::PlayedCardBody>(
        net::NetworkService::DecodeEventBody(frame->publication, error));
    if (!decoded) {
        state.SkipWithError("the frame did not decode");
        return;
    }
    const auto before = g_allocations.load();
    for (auto _ : state) {
        auto copy = std::make_shared<const net::PlayedCardBody>(*decoded);
        benchmark::DoNotOptimize(copy);
    }
    SetAllocationsPerFrame(state, before);
}
BENCHMARK(BM_PlayedCardBodyCopy);

void ConverterOnly(benchmark::State& state, Reader read) {
    benchmark::DoNotOptimize(read(PlayedCardFrame));
    const auto before = g_allocations.load();
    for (auto _ : state) {
        auto frame = read(PlayedCardFrame);
        benchmark::DoNotOptimize(frame);
    }
    SetAllocationsPerFrame(state, before);
    state.SetItemsProcessed(state.iterations());
}

void BM_FrameConverterOnly(benchmark::State& state) {
    ConverterOnly(state, &net::WebsocketConverter::ReadJson);
}
BENCHMARK(BM_FrameConverterOnly);

void BM_FrameConverterOnlyJsonLayer(benchmark::State& state) {
    ConverterOnly(state, &net::WebsocketConverter::ReadJsonLayer);
}
BENCHMARK(BM_FrameConverterOnlyJsonLayer);

// The body alone, from the payload as text (a publication handed on as text, as the tests do).
void BM_PlayedCardPayloadToBody(benchmark::State& state) {
    auto frame = net::WebsocketConverter::ReadJson(PlayedCardFrame);
    const std::string payload = frame->publication.RawText();
    for (auto _ : state) {
        std::string error;
        auto body = net::NetworkService::DecodeEventBody(7, payload, error);
        benchmark::DoNotOptimize(body);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlayedCardPayloadToBody);

// The seconds `frames` frames of ours take.
double OursSeconds(Fixture& fixture, Reader read, long frames) {
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < frames; ++i) {
        FrameToStreamOnce(fixture, read);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// bench/node_decode.js in its turns mode, a child process for the whole run: asked for N frames, it runs
// them and says how long they took, so that ours and Node take turns of a fraction of a second each and
// meet the same load of the machine.
class NodeTurns {
public:
    bool Start() {
        const char* source = std::getenv("CARDROOM_SOURCE_DIR");
        const auto script = std::filesystem::path(source != nullptr ? source : CARDROOM_SOURCE_DIR) /
                            "bench" / "node_decode.js";
        int toNode[2];
        int fromNode[2];
        if (pipe(toNode) != 0 || pipe(fromNode) != 0) {
            return false;
        }
        _pid = fork();
        if (_pid == 0) {
            dup2(toNode[0], STDIN_FILENO);
            dup2(fromNode[1], STDOUT_FILENO);
            close(toNode[1]);
            close(fromNode[0]);
            execlp("node", "node", script.c_str(), PlayedCardFrame.c_str(), "--turns",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(toNode[0]);
        close(fromNode[1]);
        if (_pid < 0) {
            return false;
        }
        _in = fdopen(toNode[1], "w");
        _out = fdopen(fromNode[0], "r");
        char line[64] = {};
        return _in != nullptr && _out != nullptr && std::fgets(line, sizeof(line), _out) != nullptr &&
               std::string(line) == "ready\n";
    }

    // The seconds Node takes for `frames` frames, or 0 when it fails.
    double Seconds(long frames) {
        std::fprintf(_in, "%ld\n", frames);
        std::fflush(_in);
        char line[128] = {};
        double seconds = 0;
        if (std::fgets(line, sizeof(line), _out) == nullptr ||
            std::sscanf(line, "{\"seconds\":%lf", &seconds) != 1) {
            return 0;
        }
        return seconds;
    }

    ~NodeTurns() {
        if (_in != nullptr) {
            std::fputs("0\n", _in);
            std::fclose(_in);
        }
        if (_out != nullptr) {
            std::fclose(_out);
        }
        if (_pid > 0) {
            waitpid(_pid, nullptr, 0);
        }
    }

private:
    pid_t _pid = -1;
    FILE* _in = nullptr;
    FILE* _out = nullptr;
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Ours and Node in turns (ours, Node, the JSON layer, ours, Node, ...), each about a fifth of a second, in
// the same run: the ratio of each turn is printed, the counters hold the medians, and the allocations of ours
// are counted over all its turns.
void BM_OursAgainstNode(benchmark::State& state) {
    constexpr int turns = 25;
    constexpr double turnSeconds = 0.2;
    NodeTurns node;
    if (!node.Start()) {
        state.SkipWithError("node_decode.js failed (is node installed?)");
        return;
    }
    Fixture fixture;
    FrameToStreamOnce(fixture, &net::WebsocketConverter::ReadJson);
    const auto framesFor = [&](double seconds, long probe, double probeSeconds) {
        return std::max<long>(1000, static_cast<long>(static_cast<double>(probe) * seconds / probeSeconds));
    };
    const long oursFrames =
        framesFor(turnSeconds, 20000, OursSeconds(fixture, &net::WebsocketConverter::ReadJson, 20000));
    const long layerFrames =
        framesFor(turnSeconds / 4, 2000, OursSeconds(fixture, &net::WebsocketConverter::ReadJsonLayer, 2000));
    const double nodeProbe = node.Seconds(20000);
    if (nodeProbe <= 0) {
        state.SkipWithError("node_decode.js failed");
        return;
    }
    const long nodeFrames = framesFor(turnSeconds, 20000, nodeProbe);
    std::vector<double> ours, layer, nodes, ratios;
    std::uint64_t oursAllocations = 0;
    for (auto _ : state) {
        for (int turn = 0; turn < turns; ++turn) {
            const auto before = g_allocations.load();
            const double o = static_cast<double>(oursFrames) /
                             OursSeconds(fixture, &net::WebsocketConverter::ReadJson, oursFrames);
            oursAllocations += g_allocations.load() - before;
            const double nodeSeconds = node.Seconds(nodeFrames);
            if (nodeSeconds <= 0) {
                state.SkipWithError("node_decode.js failed");
                return;
            }
            const double n = static_cast<double>(nodeFrames) / nodeSeconds;
            const double l = static_cast<double>(layerFrames) /
                             OursSeconds(fixture, &net::WebsocketConverter::ReadJsonLayer, layerFrames);
            ours.push_back(o);
            nodes.push_back(n);
            layer.push_back(l);
            ratios.push_back(o / n);
            std::printf(
                "turn %2d: ours %8.0f frames/s, node %8.0f frames/s, ours/node %5.2f (JSON layer %.2f)\n",
                turn + 1, o, n, o / n, l / n);
        }
    }
    std::printf("ours/node: median %.2f, lowest %.2f, highest %.2f over %d turns\n", Median(ratios),
                *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()), turns);
    state.counters["ours_frames_per_s"] = Median(ours);
    state.counters["node_frames_per_s"] = Median(nodes);
    state.counters["ours_over_node"] = Median(ratios);
    state.counters["json_layer_over_node"] = Median(layer) / Median(nodes);
    state.counters["ours_allocs_per_frame"] =
        static_cast<double>(oursAllocations) / (static_cast<double>(oursFrames) * turns);
}
BENCHMARK(BM_OursAgainstNode)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
