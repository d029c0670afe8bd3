// libFuzzer target over everything the client reads from the network (the first byte of an input picks one
// reader, the rest is its text; tests/fuzz/readers holds the seeds with their picking byte): the
// SocketCluster frame converter, the decoder of every realtime event body (on the payload of a decoded
// publication and on the raw input under every code), the dispatch into the event streams, and the HTTPS
// answer bodies. Any input must end in a value or a failure, never in a crash, a hang or undefined behaviour;
// and the fast readers of frames and of event bodies must read every input exactly as the JSON layer does.

#include "engine/log/Log.h"
#include "net/EventBodies.h"
#include "net/NetworkService.h"
#include "net/SimdJsonReader.h"
#include "net/SocketPublish.h"
#include "net/WebsocketConverter.h"
#include "net/bodies/AllowPlayBody.h"
#include "net/bodies/GameEndBody.h"
#include "net/bodies/GetCardsBody.h"
#include "net/bodies/JoinRoomBody.h"
#include "net/bodies/PlayedCardBody.h"
#include "net/bodies/ReconnectGameStateBody.h"
#include "net/bodies/StartGameBody.h"
#include "net/bodies/ValidCardsReceiveBody.h"
#include "net/bodies/WebsocketHandlingEvents.h"
#include "net/bodies/WelcomeUserCallbackBody.h"
#include "net/responses/AuthenticateResponseBody.h"
#include "net/responses/CheckLevelupResponseBody.h"
#include "net/responses/CheckNotificationsResponseBody.h"
#include "net/responses/GetRoomsResponseBody.h"
#include "net/responses/StoreItemsResponseBody.h"
#include "net/responses/VideoViewedResponseBody.h"
#include "net/responses/WheelDataResponseBody.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace cardroom;

namespace {

engine::MainThreadDispatcher& Dispatcher() {
    static engine::MainThreadDispatcher dispatcher;
    return dispatcher;
}

net::NetworkService& Service() {
    static net::NetworkService service{
        net::NetworkServiceOptions{"127.0.0.1", nullptr, {nullptr, nullptr, &Dispatcher(), {}, {}}, {}}};
    return service;
}

void Touch(const net::BaseNetworkService::EventBody& body) {
    if (body) {
        volatile std::size_t length = body->ToString().size();
        (void)length;
    }
}

template <class T> void DecodeAnswer(std::string_view text) {
    auto answer = engine::json::Parse<T>(text);
    if (answer) {
        volatile std::size_t length = engine::json::Dump(answer.value()).size();
        (void)length;
    }
}

// The fast reader of realtime bodies must read exactly what the JSON layer reads.
template <class T> void CompareReaders(std::string_view text) {
    auto fast = net::SimdJsonReader::Parse<T>(text);
    auto reference = engine::json::Parse<T>(text);
    if (fast.ok() != reference.ok() ||
        (fast.ok() && engine::json::Dump(fast.value()) != engine::json::Dump(reference.value()))) {
        std::fprintf(stderr, "the fast reader disagrees with the JSON layer\n");
        std::abort();
    }
}

[[noreturn]] void Disagree(const char* what) {
    std::fprintf(stderr, "the frame converter's fast reading disagrees with the JSON layer: %s\n", what);
    std::abort();
}

// The converter reads publications in one pass of its own and everything else through the JSON layer: on
// every input it must give what the JSON layer alone gives (the same failure message, or the same frame whose
// payload is the same JSON value and whose body is the body the JSON layer reads).
void CompareFrameReadings(std::string_view text, const engine::json::Result<net::WebsocketMessage>& fast) {
    auto reference = net::WebsocketConverter::ReadJsonLayer(text);
    if (fast.ok() != reference.ok()) {
        Disagree("one reading fails, the other does not");
    }
    if (!fast.ok()) {
        if (fast.error() != reference.error()) {
            Disagree("failure message");
        }
        return;
    }
    if (fast->type != reference->type || fast->cid != reference->cid || fast->rid != reference->rid ||
        fast->error != reference->error || fast->eventName != reference->eventName) {
        Disagree("type, cid, rid, error or event name");
    }
    const auto* expected = reference->DataAs<net::SocketPublish>();
    if ((expected == nullptr) != (fast->type != net::WebsocketMessageType::Publish)) {
        Disagree("publication data");
    }
    if (expected != nullptr) {
        const net::Publication& publish = fast->publication;
        const auto payload = engine::json::ParseText(publish.RawText());
        if (publish.channel != expected->channel || publish.eventId != expected->eventId || !payload ||
            *payload != expected->data) {
            Disagree("channel, event id or payload");
        }
        // The body read in the frame's pass (into an object that held an earlier body) is the body the JSON
        // layer reads from the payload's text.
        if (publish.inDocument != (publish.body != nullptr) &&
            net::NetworkService::IsDecodedEvent(publish.eventId)) {
            Disagree("a decoded code without its body");
        }
        if (publish.body) {
            net::VisitEventBody(publish.eventId, [&]<class T>(std::type_identity<T>) {
                const auto* body = dynamic_cast<const T*>(publish.body.get());
                auto reference = engine::json::Parse<T>(expected->rawData);
                if (body == nullptr || !reference ||
                    engine::json::Dump(*body) != engine::json::Dump(reference.value())) {
                    Disagree("body");
                }
            });
        }
    }
}

// One reader per execution, chosen by the first byte; the rest of the input is its text. (Running every
// reader on every input made each execution pay for some forty JSON parses, and the fuzzer crawled.)
using Reader = void (*)(std::string_view);

void ReadFrame(std::string_view text) {
    auto frame = net::WebsocketConverter::ReadJson(text);
    CompareFrameReadings(text, frame);
    if (frame && frame->type == net::WebsocketMessageType::Publish) {
        const net::Publication& publish = frame->publication;
        std::string error;
        Touch(net::NetworkService::DecodeEventBody(publish, error));
        Service().OnWebsocketEvent(publish);
        // The deliveries queued for the main thread run now: left queued they would pile up over the
        // whole run (memory, and a slower fuzzer with every execution).
        Dispatcher().Drain([](std::exception_ptr) {});
    }
}

template <net::WebsocketHandlingEvents Code> void ReadEvent(std::string_view text) {
    std::string error;
    Touch(net::NetworkService::DecodeEventBody(static_cast<int>(Code), text, error));
}

using E = net::WebsocketHandlingEvents;

constexpr Reader kReaders[] = {
    ReadFrame,
    ReadFrame, // the frame reader twice as often: it is the door everything comes through
    ReadEvent<E::FindRoom>,
    ReadEvent<E::JoinRoom>,
    ReadEvent<E::GetCards>,
    ReadEvent<E::ValidCards>,
    ReadEvent<E::PlayedCard>,
    ReadEvent<E::Play>,
    ReadEvent<E::OpenFirstCard>,
    ReadEvent<E::WelcomeUserCallback>,
    ReadEvent<E::AllowPlay>,
    ReadEvent<E::ForceLeaveUser>,
    ReadEvent<E::Replay>,
    ReadEvent<E::GameEndData>,
    ReadEvent<E::RoomChannelSayHello>,
    ReadEvent<E::RoomChannelSayHelloReconnect>,
    ReadEvent<E::ReconnectGameState>,
    CompareReaders<net::JoinRoomBody>,
    CompareReaders<net::GetCardsBody>,
    CompareReaders<net::ValidCardsReceiveBody>,
    CompareReaders<net::PlayedCardBody>,
    CompareReaders<net::StartGameBody>,
    CompareReaders<net::WelcomeUserCallbackBody>,
    CompareReaders<net::AllowPlayBody>,
    CompareReaders<net::GameEndBody>,
    CompareReaders<net::ReconnectGameStateBody>,
    DecodeAnswer<net::AuthenticateResponseBody>,
    DecodeAnswer<net::GetRoomsResponseBody>,
    DecodeAnswer<net::StoreItemsResponseBody>,
    DecodeAnswer<net::CheckLevelupResponseBody>,
    DecodeAnswer<net::CheckNotificationsResponseBody>,
    DecodeAnswer<net::WheelDataResponseBody>,
    DecodeAnswer<net::VideoViewedResponseBody>,
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEnabled(false); // the dropped-input lines would drown the fuzzer's output
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    kReaders[data[0] % std::size(kReaders)](text);
    return 0;
}
