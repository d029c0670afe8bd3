#include "net/WebsocketConverter.h"

#include "net/SocketAuthentication.h"
#include "net/SocketPublish.h"
#include "net/SocketSetToken.h"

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
        out.data = std::move(data);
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

engine::json::Result<WebsocketMessage> WebsocketConverter::ReadJson(std::string_view frameText) {
    return engine::json::Parse<WebsocketMessage>(frameText);
}

} // namespace cardroom::net
