#include "net/WebsocketConverter.h"

#include "net/SocketAuthentication.h"
#include "net/SocketPublish.h"
#include "net/SocketSetToken.h"

#include <simdjson.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>

namespace cardroom::engine::json {

namespace {

std::optional<int> OptionalInt(const Value& frame, const char* key) {
    auto it = frame.find(key);
    if (it == frame.end() || it->is_null()) {
        return std::nullopt;
    }
    int value = 0;
    std::string ignored;
    if (!detail::ReadInteger(*it, value, ignored, key)) {
        return std::nullopt;
    }
    return value;
}

template <class T> bool ReadData(const Value& frame, std::shared_ptr<T>& out, std::string& error) {
    auto record = std::make_shared<T>();
    auto it = frame.find("data");
    if (it != frame.end() && !it->is_null() && !detail::ReadRecord(*it, *record, error, "data")) {
        return false;
    }
    out = std::move(record);
    return true;
}

} // namespace

void JsonConverter<net::WebsocketMessage>::Write(Ordered&, const net::WebsocketMessage&) {
    throw std::logic_error("WebsocketConverter only reads frames");
}

bool JsonConverter<net::WebsocketMessage>::Read(const Value& in, net::WebsocketMessage& out,
                                                std::string& error) {
    using net::WebsocketMessageType;
    if (!in.is_object()) {
        error = "a frame must be a JSON object, got " + detail::TypeName(in);
        return false;
    }
    out = {};
    out.cid = OptionalInt(in, "cid");
    out.rid = OptionalInt(in, "rid");

    auto event = in.find("event");
    if (event == in.end()) {
        if (auto it = in.find("error"); it != in.end() && !it->is_null()) {
            out.error = *it;
        }
        if (out.rid == 1) {
            out.type = WebsocketMessageType::IsAuthenticated;
            std::shared_ptr<net::SocketAuthentication> data;
            if (!ReadData(in, data, error)) {
                return false;
            }
            out.data = std::move(data);
        } else {
            out.type = WebsocketMessageType::AckReceive;
        }
        return true;
    }

    const std::string name = event->is_string() ? event->get<std::string>() : std::string();
    if (name == "#publish") {
        out.type = WebsocketMessageType::Publish;
        std::shared_ptr<net::SocketPublish> data;
        if (!ReadData(in, data, error)) {
            return false;
        }
        const Value& inner = data->data;
        if (!inner.is_object()) {
            error = "data.data: a publication must be an object, got " + detail::TypeName(inner);
            return false;
        }
        auto code = inner.find("event");
        if (code == inner.end() || !detail::ReadInteger(*code, data->eventId, error, "data.data.event")) {
            if (code == inner.end()) {
                error = "data.data.event: a publication must carry an integer event";
            }
            return false;
        }
        data->rawData = inner.dump(-1, ' ', false, Value::error_handler_t::replace);
        const net::SocketPublish& publish = *data;
        out.data = std::move(data);
        out.publication = net::Publication::FromText(publish.eventId, publish.channel, publish.rawData);
    } else if (name == "#removeAuthToken") {
        out.type = WebsocketMessageType::RemoveToken;
    } else if (name == "#setAuthToken") {
        out.type = WebsocketMessageType::SetToken;
        std::shared_ptr<net::SocketSetToken> data;
        if (!ReadData(in, data, error)) {
            return false;
        }
        out.data = std::move(data);
    } else if (name == "listen") {
        out.type = WebsocketMessageType::Listen;
    } else {
        out.type = WebsocketMessageType::Event;
        if (event->is_string()) {
            out.eventName = name;
        }
    }
    return true;
}

} // namespace cardroom::engine::json

namespace cardroom::net {

namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;

// One parser per thread, limited to the nesting the JSON layer accepts: a deeper frame fails here and is
// refused by the JSON layer with its own message.
simdjson::dom::parser* FrameParser() {
    struct Holder {
        simdjson::dom::parser parser;
        bool ready = parser.allocate(1 << 12, engine::json::MaxNestingDepth) == simdjson::SUCCESS;
    };
    thread_local Holder holder;
    return holder.ready ? &holder.parser : nullptr;
}

// The frame copied with the padding simdjson reads past the end, into a buffer each thread reuses.
std::string_view Padded(std::string_view text) {
    thread_local std::string buffer;
    if (buffer.capacity() > (1 << 16) && text.size() + simdjson::SIMDJSON_PADDING <= (1 << 16)) {
        std::string().swap(buffer); // one large frame does not keep its memory for the rest of the run
    }
    buffer.reserve(text.size() + simdjson::SIMDJSON_PADDING);
    buffer.assign(text.data(), text.size());
    return buffer;
}

// An integer exactly as the JSON layer reads one: whole numbers only, also written as 7.0, within range.
bool ReadInt(element in, int& out) {
    constexpr auto lowest = std::numeric_limits<int>::min();
    constexpr auto highest = std::numeric_limits<int>::max();
    switch (in.type()) {
    case element_type::INT64: {
        const auto value = std::int64_t(in);
        if (value < lowest || value > highest) {
            return false;
        }
        out = static_cast<int>(value);
        return true;
    }
    case element_type::UINT64: {
        const auto value = std::uint64_t(in);
        if (value > static_cast<std::uint64_t>(highest)) {
            return false;
        }
        out = static_cast<int>(value);
        return true;
    }
    case element_type::DOUBLE: {
        const double value = double(in);
        if (!std::isfinite(value) || std::floor(value) != value || value < lowest || value > highest) {
            return false;
        }
        out = static_cast<int>(value);
        return true;
    }
    default:
        return false;
    }
}

std::optional<int> OptionalInt(const element* in) {
    int value = 0;
    if (in == nullptr || !ReadInt(*in, value)) {
        return std::nullopt;
    }
    return value;
}

// The last value of each wanted key, as the JSON layer keeps the last of duplicated keys.
template <std::size_t N>
bool Members(element in, const std::array<std::string_view, N>& keys, std::array<element, N>& values,
             std::array<bool, N>& present) {
    simdjson::dom::object object;
    if (in.get(object) != simdjson::SUCCESS) {
        return false;
    }
    for (simdjson::dom::key_value_pair member : object) {
        for (std::size_t i = 0; i < N; ++i) {
            if (member.key == keys[i]) {
                values[i] = member.value;
                present[i] = true;
                break;
            }
        }
    }
    return true;
}

constexpr std::array<std::string_view, 4> FrameKeys{"event", "data", "cid", "rid"};
constexpr std::array<std::string_view, 2> PublishKeys{"channel", "data"};
constexpr std::array<std::string_view, 1> PayloadKeys{"event"};

// The hot path: a well-formed publication, read through simdjson's DOM into a view of the parsed document
// (no copy of the channel, no text of the payload, nothing allocated once the thread's buffers have grown to
// the frames' size). Anything else (another kind of frame, text simdjson refuses, a publication that does not
// fit) is none here and is read by the JSON layer, which gives every other frame its reading and every
// failure its message.
std::optional<WebsocketMessage> ReadPublication(std::string_view frameText) {
    auto* parser = FrameParser();
    if (parser == nullptr) {
        return std::nullopt;
    }
    const std::string_view padded = Padded(frameText);
    element root;
    if (parser->parse(padded.data(), padded.size(), false).get(root) != simdjson::SUCCESS) {
        return std::nullopt;
    }

    enum { Event, Data, Cid, Rid };
    std::array<element, 4> frame{};
    std::array<bool, 4> inFrame{};
    std::string_view name;
    if (!Members(root, FrameKeys, frame, inFrame) || !inFrame[Event] ||
        frame[Event].get(name) != simdjson::SUCCESS || name != "#publish" || !inFrame[Data]) {
        return std::nullopt;
    }

    enum { Channel, Payload };
    std::array<element, 2> publication{};
    std::array<bool, 2> inPublication{};
    if (!Members(frame[Data], PublishKeys, publication, inPublication) || !inPublication[Payload] ||
        !publication[Payload].is_object()) {
        return std::nullopt;
    }
    WebsocketMessage message;
    Publication& publish = message.publication;
    if (inPublication[Channel] && !publication[Channel].is_null() &&
        publication[Channel].get(publish.channel) != simdjson::SUCCESS) {
        return std::nullopt;
    }
    std::array<element, 1> code{};
    std::array<bool, 1> inPayload{};
    if (!Members(publication[Payload], PayloadKeys, code, inPayload) || !inPayload[0] ||
        !ReadInt(code[0], publish.eventId)) {
        return std::nullopt;
    }
    publish.payload = publication[Payload];
    publish.inDocument = true;
    message.type = WebsocketMessageType::Publish;
    message.cid = OptionalInt(inFrame[Cid] ? &frame[Cid] : nullptr);
    message.rid = OptionalInt(inFrame[Rid] ? &frame[Rid] : nullptr);
    return message;
}

} // namespace

engine::json::Result<WebsocketMessage> WebsocketConverter::ReadJson(std::string_view frameText) {
    if (auto publication = ReadPublication(frameText)) {
        return engine::json::Result<WebsocketMessage>::Ok(std::move(*publication));
    }
    return ReadJsonLayer(frameText);
}

engine::json::Result<WebsocketMessage> WebsocketConverter::ReadJsonLayer(std::string_view frameText) {
    return engine::json::Parse<WebsocketMessage>(frameText);
}

} // namespace cardroom::net
