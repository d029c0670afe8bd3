// libFuzzer target over everything the client reads from the network: the SocketCluster frame converter, the
// decoder of every realtime event body (on the payload of a decoded publication and on the raw input under
// every code), the dispatch into the event streams, and the HTTPS answer bodies. Any input must end in a
// value or a failure, never in a crash, a hang or undefined behaviour.

#include "engine/log/Log.h"
#include "net/NetworkService.h"
#include "net/SocketPublish.h"
#include "net/WebsocketConverter.h"
#include "net/bodies/WebsocketHandlingEvents.h"
#include "net/responses/AuthenticateResponseBody.h"
#include "net/responses/CheckLevelupResponseBody.h"
#include "net/responses/CheckNotificationsResponseBody.h"
#include "net/responses/GetRoomsResponseBody.h"
#include "net/responses/StoreItemsResponseBody.h"
#include "net/responses/VideoViewedResponseBody.h"
#include "net/responses/WheelDataResponseBody.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using namespace cardroom;

namespace {

net::NetworkService& Service() {
    static engine::MainThreadDispatcher dispatcher;
    static net::NetworkService service{
        net::NetworkServiceOptions{"127.0.0.1", nullptr, {nullptr, nullptr, &dispatcher, {}, {}}, {}}};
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

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEnabled(false); // the dropped-input lines would drown the fuzzer's output
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    auto frame = net::WebsocketConverter::ReadJson(text);
    if (frame && frame->type == net::WebsocketMessageType::Publish) {
        if (const auto* publish = frame->DataAs<net::SocketPublish>()) {
            std::string error;
            Touch(net::NetworkService::DecodeEventBody(publish->eventId, publish->rawData, error));
            Service().OnWebsocketEvent(publish->eventId, publish->channel, publish->rawData);
        }
    }

    for (auto code : net::AllWebsocketHandlingEvents) {
        std::string error;
        Touch(net::NetworkService::DecodeEventBody(static_cast<int>(code), text, error));
    }

    DecodeAnswer<net::AuthenticateResponseBody>(text);
    DecodeAnswer<net::GetRoomsResponseBody>(text);
    DecodeAnswer<net::StoreItemsResponseBody>(text);
    DecodeAnswer<net::CheckLevelupResponseBody>(text);
    DecodeAnswer<net::CheckNotificationsResponseBody>(text);
    DecodeAnswer<net::WheelDataResponseBody>(text);
    DecodeAnswer<net::VideoViewedResponseBody>(text);
    return 0;
}
