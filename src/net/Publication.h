#pragma once

#include <simdjson.h>

#include <string>
#include <string_view>

namespace cardroom::net {

// One publication as the socket hands it on: the integer "event" of its payload, its channel, and the payload
// itself, read from the frame without copies. It is a view of the frame's reading (the payload object in the
// reading thread's parsed document, or the payload's JSON text), valid only during the call that hands it
// on: whoever keeps something of it copies that part.
struct Publication {
    int eventId = 0;
    std::string_view channel;
    // The payload object in the frame's parsed document (when inDocument), else the payload as JSON text.
    simdjson::dom::element payload;
    bool inDocument = false;
    std::string_view payloadText;

    // A publication that came as text (read by the JSON layer, or handed on by a test).
    static Publication FromText(int eventId, std::string_view channel, std::string_view payloadText) {
        Publication publication;
        publication.eventId = eventId;
        publication.channel = channel;
        publication.payloadText = payloadText;
        return publication;
    }

    // The payload as JSON text, made on demand (compact, in the order the server wrote it) for what needs the
    // text: the log line of a payload that does not fit its body, and the tests.
    std::string RawText() const;
};

} // namespace cardroom::net
