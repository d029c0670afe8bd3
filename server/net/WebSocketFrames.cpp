/*
 * Builds the server's frames and takes apart the client's. Append writes a header and payload
 * straight onto the caller's buffer, and AppendClose goes through it. Reader::Feed gathers
 * incoming bytes in _pending, checks each header before waiting for the body, unmasks the payload
 * and either hands out a control frame at once or joins data fragments in _message until the final
 * one. Parsing state survives between calls, so the byte stream must be fed in order, however it
 * was split.
 */
#include "server/net/WebSocketFrames.h"

#include <algorithm>

namespace cardroom::server::net::websocket_frames {

namespace {

constexpr std::size_t kMaxControlPayload = 125;

bool IsControl(Opcode opcode) {
    return (static_cast<std::uint8_t>(opcode) & 0x8) != 0;
}

bool IsKnown(std::uint8_t opcode) {
    return opcode <= 2 || (opcode >= 8 && opcode <= 10);
}

} // namespace

void Append(std::string& out, Opcode opcode, std::string_view payload) {
    out.push_back(static_cast<char>(0x80 | static_cast<std::uint8_t>(opcode)));
    const std::uint64_t size = payload.size();
    // The shortest length form is chosen, high byte first: 5 bytes give the single byte 5, while
    // 300 bytes give 126, 0x01, 0x2C.
    if (size < 126) {
        out.push_back(static_cast<char>(size));
    } else if (size <= 0xFFFF) {
        out.push_back(static_cast<char>(126));
        out.push_back(static_cast<char>((size >> 8) & 0xFF));
        out.push_back(static_cast<char>(size & 0xFF));
    } else {
        out.push_back(static_cast<char>(127));
        for (int shift = 56; shift >= 0; shift -= 8) {
            out.push_back(static_cast<char>((size >> shift) & 0xFF));
        }
    }
    out.append(payload);
}

void AppendClose(std::string& out, int code, std::string_view reason) {
    std::string payload;
    payload.push_back(static_cast<char>((code >> 8) & 0xFF));
    payload.push_back(static_cast<char>(code & 0xFF));
    // The code takes two of the 125 bytes, so at most 123 bytes of the reason remain.
    payload.append(reason.substr(0, kMaxControlPayload - 2));
    Append(out, Opcode::Close, payload);
}

// Returns false so that Feed can return the call directly. The code must be nonzero, since
// Failed() tests just that. Messages completed earlier in the same Feed stay in the caller's
// vector.
bool Reader::Fail(int code, std::string text) {
    _failureCode = code;
    _failureText = std::move(text);
    _pending.clear();
    _message.clear();
    return false;
}

bool Reader::Feed(std::string_view bytes, std::vector<Message>& out) {
    if (Failed()) {
        return false;
    }
    _pending.append(bytes);
    std::size_t at = 0;
    // Stays valid through the loop because _pending is not changed until the parsed bytes are
    // erased after it.
    const auto* data = reinterpret_cast<const unsigned char*>(_pending.data());
    while (_pending.size() - at >= 2) {
        const unsigned char first = data[at];
        const unsigned char second = data[at + 1];
        const bool fin = (first & 0x80) != 0;
        const std::uint8_t rawOpcode = first & 0x0F;
        if ((first & 0x70) != 0) {
            return Fail(1002, "a reserved bit is set");
        }
        if (!IsKnown(rawOpcode)) {
            return Fail(1002, "an unknown opcode");
        }
        if ((second & 0x80) == 0) {
            return Fail(1002, "an unmasked client frame");
        }
        const auto opcode = static_cast<Opcode>(rawOpcode);
        std::size_t header = 2;
        std::uint64_t length = second & 0x7F;
        if (length == 126 || length == 127) {
            const std::size_t extra = length == 126 ? 2 : 8;
            if (_pending.size() - at < header + extra) {
                // Leaving `at` on the frame's first byte makes the next Feed parse this header
                // again from the start.
                break;
            }
            length = 0;
            for (std::size_t i = 0; i < extra; ++i) {
                length = (length << 8) | data[at + header + i];
            }
            header += extra;
            if (extra == 8 && (length >> 63) != 0) {
                return Fail(1002, "a frame length over 63 bits");
            }
        }
        if (IsControl(opcode) && (!fin || length > kMaxControlPayload)) {
            return Fail(1002, "a fragmented or oversized control frame");
        }
        // Control frames skip these checks and leave _message alone, so a ping may arrive between
        // two fragments.
        if (!IsControl(opcode)) {
            if (opcode == Opcode::Continuation && !_inMessage) {
                return Fail(1002, "a continuation without a message");
            }
            if (opcode != Opcode::Continuation && _inMessage) {
                return Fail(1002, "a new message inside a fragmented one");
            }
            // Judged from the header alone, so an oversized body is never buffered whole. Testing
            // length first keeps a huge value from wrapping the sum.
            if (length > _maxMessageBytes || _message.size() + length > _maxMessageBytes) {
                return Fail(1009, "a message over " + std::to_string(_maxMessageBytes) + " bytes");
            }
        }
        header += 4; // the masking key
        // Subtracting the header only after the first test passes avoids unsigned underflow, and
        // no sum with length can overflow.
        if (_pending.size() - at < header || _pending.size() - at - header < length) {
            break;
        }
        const unsigned char* key = data + at + header - 4;
        const unsigned char* body = data + at + header;
        std::string payload(static_cast<std::size_t>(length), '\0');
        for (std::size_t i = 0; i < payload.size(); ++i) {
            payload[i] = static_cast<char>(body[i] ^ key[i % 4]);
        }
        at += header + static_cast<std::size_t>(length);

        if (IsControl(opcode)) {
            Message message{opcode, {}, 1005};
            if (opcode == Opcode::Close) {
                if (payload.size() == 1) {
                    return Fail(1002, "a close frame of one byte");
                }
                if (payload.size() >= 2) {
                    // High byte first: 0x03 0xE8 becomes 1000. An empty payload keeps 1005.
                    message.closeCode = (static_cast<unsigned char>(payload[0]) << 8) |
                                        static_cast<unsigned char>(payload[1]);
                    payload.erase(0, 2);
                }
            }
            message.payload = std::move(payload);
            out.push_back(std::move(message));
            continue;
        }
        if (opcode != Opcode::Continuation) {
            _messageOpcode = opcode;
            _inMessage = true;
        }
        _message.append(payload);
        if (fin) {
            // The type comes from the first fragment, as continuations carry opcode 0.
            out.push_back(Message{_messageOpcode, std::move(_message), 1005});
            _message.clear();
            _inMessage = false;
        }
    }
    _pending.erase(0, at);
    return true;
}

} // namespace cardroom::server::net::websocket_frames
