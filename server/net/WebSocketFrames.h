#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cardroom::server::net {

// WebSocket framing (RFC 6455) of the server side once the upgrade is done: the server writes unmasked
// frames, so that every message queued for a socket in one pass of the loop leaves in one buffer (one TLS
// write, one send); the client's frames are read incrementally from whatever the socket delivered. No
// extension is negotiated, so every reserved bit must be clear.
namespace websocket_frames {

enum class Opcode : std::uint8_t { Continuation = 0, Text = 1, Binary = 2, Close = 8, Ping = 9, Pong = 10 };

// Appends one whole (FIN) server frame with `payload`.
void Append(std::string& out, Opcode opcode, std::string_view payload);
// Appends a close frame with `code` and `reason` (the reason cut to fit a control frame).
void AppendClose(std::string& out, int code, std::string_view reason);

struct Message {
    Opcode opcode = Opcode::Text; // Text, Binary, Close, Ping or Pong
    std::string payload;          // a close frame's payload without its code
    int closeCode = 1005;         // a close frame's code; 1005 when it carried none
};

// Reads the client's frames: `Feed` the bytes as they arrive, whole messages come out (fragments joined;
// control frames between fragments come out on their own). A protocol fault stops the reader for good:
// `Failed()` is then true and `FailureCode()` is the close code to answer with (1002 a malformed frame,
// 1009 a message over the limit).
class Reader {
public:
    explicit Reader(std::size_t maxMessageBytes) : _maxMessageBytes(maxMessageBytes) {}

    // Appends every message completed by `bytes` to `out`; false (and nothing more ever) after a fault.
    bool Feed(std::string_view bytes, std::vector<Message>& out);
    bool Failed() const { return _failureCode != 0; }
    int FailureCode() const { return _failureCode; }
    const std::string& FailureText() const { return _failureText; }

private:
    bool Fail(int code, std::string text);

    std::size_t _maxMessageBytes;
    std::string _pending; // bytes of a frame not yet complete
    std::string _message; // the fragments of a message so far
    Opcode _messageOpcode = Opcode::Text;
    bool _inMessage = false;
    int _failureCode = 0;
    std::string _failureText;
};

} // namespace websocket_frames

} // namespace cardroom::server::net
