// The realtime codec's hot path: one typical PlayedCard publication, from frame text to a new body on the
// stream of its code, per second. BM_NodeJsonParseAndDispatch runs the same frame through Node's JSON.parse
// and a dispatch by code (bench/node_decode.js) in the same run, for the ratio. The *JsonLayer variants read
// the frame through the JSON layer alone (WebsocketConverter::ReadJsonLayer), the converter's reading
// before publications went through simdjson, for the gain.

#include "net/NetworkService.h"
#include "net/SocketPublish.h"
#include "net/WebsocketConverter.h"
#include "net/bodies/PlayedCardBody.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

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

double g_oursPerSecond = 0;
double g_jsonLayerPerSecond = 0;

using Reader = engine::json::Result<net::WebsocketMessage> (*)(std::string_view);

void FrameToStream(benchmark::State& state, Reader read) {
    Fixture fixture;
    for (auto _ : state) {
        auto frame = read(PlayedCardFrame);
        const auto* publish = frame->DataAs<net::SocketPublish>();
        fixture.service.OnWebsocketEvent(publish->eventId, publish->channel, publish->rawData);
    }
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

void ConverterOnly(benchmark::State& state, Reader read) {
    for (auto _ : state) {
        auto frame = read(PlayedCardFrame);
        benchmark::DoNotOptimize(frame);
    }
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

void BM_PlayedCardPayloadToBody(benchmark::State& state) {
    auto frame = net::WebsocketConverter::ReadJson(PlayedCardFrame);
    const std::string payload = frame->DataAs<net::SocketPublish>()->rawData;
    for (auto _ : state) {
        std::string error;
        auto body = net::NetworkService::DecodeEventBody(7, payload, error);
        benchmark::DoNotOptimize(body);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlayedCardPayloadToBody);

double FramesPerSecond(Reader read) {
    Fixture fixture;
    const int runs = 100000;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i) {
        auto frame = read(PlayedCardFrame);
        const auto* publish = frame->DataAs<net::SocketPublish>();
        fixture.service.OnWebsocketEvent(publish->eventId, publish->channel, publish->rawData);
    }
    std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    return runs / seconds.count();
}

// Measures the whole frame path once more, both readings (to fill g_oursPerSecond and
// g_jsonLayerPerSecond), then runs Node on the same frame.
void BM_NodeJsonParseAndDispatch(benchmark::State& state) {
    if (g_oursPerSecond == 0) {
        g_oursPerSecond = FramesPerSecond(&net::WebsocketConverter::ReadJson);
        g_jsonLayerPerSecond = FramesPerSecond(&net::WebsocketConverter::ReadJsonLayer);
    }
    const auto script = std::filesystem::path(__FILE__).parent_path() / "node_decode.js";
    double nodePerSecond = 0;
    for (auto _ : state) {
        std::string command = "node '" + script.string() + "' '" + PlayedCardFrame + "' 1000000";
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) {
            state.SkipWithError("node could not be started");
            return;
        }
        char line[256] = {};
        bool read = std::fgets(line, sizeof(line), pipe) != nullptr;
        int status = pclose(pipe);
        if (!read || status != 0 || std::sscanf(line, "{\"framesPerSecond\":%lf", &nodePerSecond) != 1) {
            state.SkipWithError("node_decode.js failed (is node installed?)");
            return;
        }
    }
    state.counters["node_frames_per_s"] = nodePerSecond;
    state.counters["ours_frames_per_s"] = g_oursPerSecond;
    state.counters["ours_over_node"] = g_oursPerSecond / nodePerSecond;
    state.counters["json_layer_frames_per_s"] = g_jsonLayerPerSecond;
    state.counters["json_layer_over_node"] = g_jsonLayerPerSecond / nodePerSecond;
}
BENCHMARK(BM_NodeJsonParseAndDispatch)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
