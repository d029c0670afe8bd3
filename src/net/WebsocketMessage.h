#pragma once

#include "engine/json/Json.h"
#include "net/Publication.h"
#include "net/WebsocketDataContainer.h"
#include "net/WebsocketMessageType.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace cardroom::net {

// One decoded SocketCluster frame. Read from JSON only, through WebsocketConverter.
struct WebsocketMessage {
    WebsocketMessageType type = WebsocketMessageType::None;
    std::optional<int> cid;
    std::optional<int> rid;
    // SocketAuthentication (IsAuthenticated), SocketSetToken (SetToken), SocketPublish (Publish, read by the
    // JSON layer), else none.
    std::shared_ptr<const WebsocketDataContainer> data;
    // Publish: the publication, a view of this reading (see Publication; with the fast reading it views the
    // reading thread's frame buffer, valid until that thread reads its next frame).
    Publication publication;
    // The "error" object of an acknowledgement that refused (AckReceive and IsAuthenticated only).
    std::optional<engine::json::Value> error;
    // The name of a plain event (Event only); none when "event" was null.
    std::optional<std::string> eventName;

    template <class T> const T* DataAs() const { return dynamic_cast<const T*>(data.get()); }
};

} // namespace cardroom::net

namespace cardroom::engine::json {

// Reading only: a frame is never written through this converter (Write throws std::logic_error).
template <> struct JsonConverter<net::WebsocketMessage> {
    static void Write(Ordered& out, const net::WebsocketMessage& value);
    static bool Read(const Value& in, net::WebsocketMessage& out, std::string& error);
};

} // namespace cardroom::engine::json
