// The realtime codec's hot path: one typical PlayedCard publication, from frame text to a new body on the
// stream of its code. BM_OursAgainstNode runs ours and Node's JSON.parse with a dispatch by code
// (bench/node_decode.js) in turns, in the same run, and prints the ratio of each turn. The *JsonLayer
// variants read the frame through the JSON layer alone (WebsocketConverter::ReadJsonLayer), for the gain.
// A counting allocator reports the heap allocations per frame: none in the converter, and on the whole path
// only the new body's own (the body, its vectors).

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

// The allocations of the body itself (a copy of the decoded body: the shared body and its vectors), which
// the stream keeps: the whole path's count less this one is the codec's own.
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

// Frames per second of ours over about `seconds` of wall time.
double OursPerSecond(Reader read, double seconds) {
    Fixture fixture;
    FrameToStreamOnce(fixture, read);
    long frames = 0;
    const auto start = std::chrono::steady_clock::now();
    std::chrono::duration<double> elapsed{};
    do {
        for (int i = 0; i < 10000; ++i) {
            FrameToStreamOnce(fixture, read);
        }
        frames += 10000;
        elapsed = std::chrono::steady_clock::now() - start;
    } while (elapsed.count() < seconds);
    return static_cast<double>(frames) / elapsed.count();
}

// Node's frames per second on the same frame (its own timing, after its warm-up), or 0 when it fails.
double NodePerSecond(int iterations) {
    const char* source = std::getenv("CARDROOM_SOURCE_DIR");
    const auto script =
        std::filesystem::path(source != nullptr ? source : CARDROOM_SOURCE_DIR) / "bench" / "node_decode.js";
    const std::string command =
        "node '" + script.string() + "' '" + PlayedCardFrame + "' " + std::to_string(iterations);
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return 0;
    }
    char line[256] = {};
    const bool read = std::fgets(line, sizeof(line), pipe) != nullptr;
    const int status = pclose(pipe);
    double perSecond = 0;
    if (!read || status != 0 || std::sscanf(line, "{\"framesPerSecond\":%lf", &perSecond) != 1) {
        return 0;
    }
    return perSecond;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Ours and Node in turns (ours, Node, ours, Node, ...), each turn about a second, so both meet the same
// load of the machine; the ratio of each turn is printed, the counters hold the medians.
void BM_OursAgainstNode(benchmark::State& state) {
    constexpr int turns = 5;
    std::vector<double> ours, layer, node, ratios;
    for (auto _ : state) {
        for (int turn = 0; turn < turns; ++turn) {
            const double o = OursPerSecond(&net::WebsocketConverter::ReadJson, 1.0);
            const double n = NodePerSecond(1000000);
            if (n == 0) {
                state.SkipWithError("node_decode.js failed (is node installed?)");
                return;
            }
            const double l = OursPerSecond(&net::WebsocketConverter::ReadJsonLayer, 0.3);
            ours.push_back(o);
            node.push_back(n);
            layer.push_back(l);
            ratios.push_back(o / n);
            std::printf("turn %d: ours %.0f frames/s, node %.0f frames/s, ours/node %.2f (JSON layer %.2f)\n",
                        turn + 1, o, n, o / n, l / n);
        }
    }
    state.counters["ours_frames_per_s"] = Median(ours);
    state.counters["node_frames_per_s"] = Median(node);
    state.counters["ours_over_node"] = Median(ratios);
    state.counters["json_layer_over_node"] = Median(layer) / Median(node);
}
BENCHMARK(BM_OursAgainstNode)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
