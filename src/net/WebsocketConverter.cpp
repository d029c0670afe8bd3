#include "net/WebsocketConverter.h"

#include "net/BodyPool.h"
#include "net/EventBodies.h"
#include "net/JsonScanner.h"
#include "net/RecordScanner.h"
#include "net/SocketAuthentication.h"
#include "net/SocketPublish.h"
#include "net/SocketSetToken.h"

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

// The frame copied into a buffer each thread reuses, followed by the NUL and padding the scanner relies on.
std::string_view Buffered(std::string_view text) {
    constexpr std::size_t padding = JsonScanner::Padding;
    thread_local std::string buffer;
    if (buffer.capacity() > (1 << 16) && text.size() + padding <= (1 << 16)) {
        std::string().swap(buffer); // one large frame does not keep its memory for the rest of the run
    }
    buffer.reserve(text.size() + padding);
    buffer.assign(text.data(), text.size());
    buffer.append(padding, '\0');
    return std::string_view(buffer.data(), text.size());
}

// "cid" and "rid" as the JSON layer reads them: an integer in range, else none (the value still checked).
bool ReadOptionalInt(JsonScanner& in, std::optional<int>& out) {
    out.reset();
    const char c = in.Peek();
    if (c == 'n') {
        return in.Null();
    }
    if (c == '-' || (c >= '0' && c <= '9')) {
        std::int64_t value = 0;
        if (!in.Integer(value)) {
            return false; // 4.0 is an integer to the JSON layer: it decides
        }
        if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) {
            out = static_cast<int>(value);
        }
        return true;
    }
    return in.Skip(2);
}

// Reads a payload's body of type T from the members after its leading "event": into a body of the pool that
// nobody holds (the steady traffic), else into a new one.
template <class T>
std::shared_ptr<const BaseWebsocketReceiveBody> ReadBody(JsonScanner& in, int eventId, std::size_t depth) {
    static const std::size_t eventIndex = *RecordScanner::IndexOf<T>("event");
    const auto read = [&](T& body) {
        body.evnt = eventId;
        RecordScanner::Fields<T> fields(in, body, depth);
        fields.MarkRead(eventIndex);
        if (!RecordScanner::ReadMembers(in, fields)) {
            return false;
        }
        fields.Finish();
        // A later "event" that names another code makes another body: the JSON layer decides.
        return body.evnt == eventId;
    };
    if constexpr (IsReusedBody<T>) {
        thread_local BodyPool<T> pool;
        if (auto* slot = pool.Borrow()) {
            if (read(slot->body)) {
                return pool.Hand(slot);
            }
            pool.Return(slot);
            return nullptr;
        }
    }
    auto body = std::make_shared<T>();
    if (!read(*body)) {
        return nullptr;
    }
    return body;
}

// The payload object (nesting 3): its integer "event", which must come first (as the server writes it; any
// other order is read by the JSON layer), then the body of a decoded code, or for any other code the rest of
// the payload checked and stepped over.
bool ReadPayload(JsonScanner& in, Publication& publication, const char* frameEnd) {
    constexpr std::size_t depth = 3;
    static const auto eventKey = JsonScanner::PatternOf("event");
    if (in.Peek() != '{') {
        return false;
    }
    const char* start = in.Position();
    in.Advance();
    if (!in.MatchKey(eventKey)) {
        std::string_view key;
        if (!in.Key(key) || key != "event") {
            return false;
        }
    }
    if (!RecordScanner::ReadInteger(in, publication.eventId)) {
        return false;
    }
    const int eventId = publication.eventId;
    bool ok = true;
    const bool decoded = VisitEventBody(eventId, [&]<class T>(std::type_identity<T>) {
        publication.body = ReadBody<T>(in, eventId, depth);
        ok = publication.body != nullptr;
    });
    if (!decoded) {
        ok = RecordScanner::ReadMembersByKey(in, [&](std::string_view member) {
            int again = 0;
            return member == "event" ? RecordScanner::ReadInteger(in, again) && again == eventId
                                     : in.Skip(depth + 1);
        });
    }
    if (!ok) {
        return false;
    }
    publication.inDocument = true;
    publication.payloadText = std::string_view(start, static_cast<std::size_t>(frameEnd - start));
    return true;
}

// The keys a level of the frame knows, compared as they stand in the text first.
template <std::size_t N> struct KnownKeys {
    std::array<std::string_view, N> names;
    std::array<JsonScanner::KeyPattern, N> patterns;

    explicit KnownKeys(std::array<std::string_view, N> keys) : names(keys) {
        for (std::size_t i = 0; i < N; ++i) {
            patterns[i] = JsonScanner::PatternOf(names[i]);
        }
    }

    // The next member's key and its colon: the index of a known key, or N for another one.
    bool Read(JsonScanner& in, std::size_t& index) const {
        for (index = 0; index < N; ++index) {
            if (in.MatchKey(patterns[index])) {
                return true;
            }
        }
        std::string_view key;
        if (!in.Key(key)) {
            return false;
        }
        for (index = 0; index < N && names[index] != key; ++index) {
        }
        return true;
    }
};

// The "data" of "#publish" (nesting 2): "channel" and the payload, each once.
bool ReadPublish(JsonScanner& in, Publication& publication, const char* frameEnd) {
    enum { Channel, Payload, Other };
    static const KnownKeys<2> keys({"channel", "data"});
    bool sawChannel = false;
    bool sawPayload = false;
    const bool ok = RecordScanner::ReadObject(in, 2, [&] {
        std::size_t key = Other;
        if (!keys.Read(in, key)) {
            return false;
        }
        switch (key) {
        case Channel:
            if (sawChannel) {
                return false;
            }
            sawChannel = true;
            return in.Peek() == 'n' ? in.Null() : in.String(publication.channel);
        case Payload:
            if (sawPayload) {
                return false;
            }
            sawPayload = true;
            return ReadPayload(in, publication, frameEnd);
        default:
            return in.Skip(3);
        }
    });
    return ok && sawPayload;
}

// The hot path, one pass over a well-formed publication: the frame's keys, the channel (a view of the
// thread's frame buffer), the payload's code and, for a decoded code, its body read straight into the record.
// Nothing is allocated once the thread's buffer has grown to the frames' size and its reused bodies are free.
// Anything else (another kind of frame, a publication in another shape, text the scanner is not sure of, a
// body that does not fit) is none here and is read by the JSON layer, which gives every other frame its
// reading and every failure its message.
std::optional<WebsocketMessage> ReadPublication(std::string_view frameText) {
    enum { Event, Data, Cid, Rid, Other };
    static const KnownKeys<4> keys({"event", "data", "cid", "rid"});
    const std::string_view frame = Buffered(frameText);
    const char* frameEnd = frame.data() + frame.size();
    JsonScanner in(frame.data(), frameEnd);
    WebsocketMessage message;
    bool sawEvent = false;
    bool sawData = false;
    const bool ok = RecordScanner::ReadObject(in, 1, [&] {
        std::size_t key = Other;
        if (!keys.Read(in, key)) {
            return false;
        }
        switch (key) {
        case Event: {
            // "#publish" first, once: a frame that names its kind twice is read by the JSON layer.
            std::string_view name;
            if (sawEvent || !in.String(name) || name != "#publish") {
                return false;
            }
            sawEvent = true;
            return true;
        }
        case Data:
            if (!sawEvent || sawData) {
                return false;
            }
            sawData = true;
            return ReadPublish(in, message.publication, frameEnd);
        case Cid:
            return ReadOptionalInt(in, message.cid);
        case Rid:
            return ReadOptionalInt(in, message.rid);
        default:
            return in.Skip(2);
        }
    });
    if (!ok || !sawData || !in.AtEnd()) {
        return std::nullopt;
    }
    message.type = WebsocketMessageType::Publish;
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
