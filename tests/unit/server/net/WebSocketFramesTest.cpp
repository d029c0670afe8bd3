/*
 * Builds raw WebSocket bytes and checks both directions of the frame code: the writer's headers
 * byte for byte, and the reader's messages and close codes. ClientFrame plays the browser, Append
 * and AppendClose the server. A Reader carries state from one Feed to the next (a half-received
 * frame, an open fragmented message, a fault), so each stream or case gets a fresh one.
 */
#include "server/net/WebSocketFrames.h"

#include <gtest/gtest.h>

namespace cardroom::server::net::websocket_frames {
namespace {

// A client frame as a browser sends it: masked with `key`.
std::string ClientFrame(std::uint8_t first, std::string_view payload, std::uint32_t key = 0x37fa213d) {
    std::string out;
    out.push_back(static_cast<char>(first));
    const std::uint64_t size = payload.size();
    // Seven bits hold a size up to 125; 126 and 127 there announce a two-byte or an eight-byte
    // size, high byte first. A payload of 300 gives 0xFE, 0x01, 0x2C, where 0x80 is the mask bit.
    if (size < 126) {
        out.push_back(static_cast<char>(0x80 | size));
    } else if (size <= 0xFFFF) {
        out.push_back(static_cast<char>(0x80 | 126));
        out.push_back(static_cast<char>(size >> 8));
        out.push_back(static_cast<char>(size & 0xFF));
    } else {
        out.push_back(static_cast<char>(0x80 | 127));
        for (int shift = 56; shift >= 0; shift -= 8) {
            out.push_back(static_cast<char>((size >> shift) & 0xFF));
        }
    }
    // The key is sent high byte first (37 fa 21 3d by default), and the loop below must use the
    // same order, or the receiver unmasks to different bytes.
    const unsigned char mask[4] = {static_cast<unsigned char>(key >> 24),
                                   static_cast<unsigned char>(key >> 16),
                                   static_cast<unsigned char>(key >> 8), static_cast<unsigned char>(key)};
    out.append(reinterpret_cast<const char*>(mask), 4);
    for (std::size_t i = 0; i < payload.size(); ++i) {
        out.push_back(static_cast<char>(payload[i] ^ mask[i % 4]));
    }
    return out;
}

TEST(WebSocketFrames, ServerFramesCarryTheLengthInTheShortestFormUnmasked) {
    struct Case {
        std::size_t size;
        std::string header;
    };
    // Headers containing zero bytes are given with their length, since a literal read as a C
    // string would end at the first zero.
    const Case cases[] = {
        {0, std::string("\x81\x00", 2)},
        {125, "\x81\x7d"},
        {126, std::string("\x81\x7e\x00\x7e", 4)},
        {65535, "\x81\x7e\xff\xff"},
        {65536, std::string("\x81\x7f\x00\x00\x00\x00\x00\x01\x00\x00", 10)},
    };
    for (const auto& c : cases) {
        std::string out;
        Append(out, Opcode::Text, std::string(c.size, 'x'));
        EXPECT_EQ(out.substr(0, c.header.size()), c.header) << c.size;
        EXPECT_EQ(out.size(), c.header.size() + c.size) << c.size;
    }
    // 0x7d is 125, the most a control frame may carry. Two of those bytes hold the code (0x03f0 is
    // 1008), so 123 remain for the reason.
    std::string close;
    AppendClose(close, 1008, std::string(300, 'r'));
    EXPECT_EQ(close.substr(0, 4), "\x88\x7d\x03\xf0") << "a close reason is cut to fit a control frame";
}

TEST(WebSocketFrames, MessagesComeOutWholeHoweverTheBytesAreSplit) {
    // Two texts (one fragmented, with a ping between its fragments), a binary and a close, fed at every
    // split.
    const std::string stream = ClientFrame(0x01, "{\"event\":") + ClientFrame(0x89, "p") +
                               ClientFrame(0x80, "\"#1\"}") + ClientFrame(0x81, std::string(300, 'y')) +
                               ClientFrame(0x82, "b") +
                               ClientFrame(0x88, std::string("\x03\xe8"
                                                             "bye",
                                                             5));
    // The first and the last split each feed one empty piece, which must succeed too.
    for (std::size_t split = 0; split <= stream.size(); ++split) {
        Reader reader(64 * 1024);
        std::vector<Message> out;
        ASSERT_TRUE(reader.Feed(std::string_view(stream).substr(0, split), out));
        ASSERT_TRUE(reader.Feed(std::string_view(stream).substr(split), out));
        // Six frames make five messages. The ping is complete before the last fragment of the text
        // around it, so it comes out first.
        ASSERT_EQ(out.size(), 5u) << split;
        EXPECT_EQ(out[0].opcode, Opcode::Ping);
        EXPECT_EQ(out[0].payload, "p");
        EXPECT_EQ(out[1].opcode, Opcode::Text);
        EXPECT_EQ(out[1].payload, "{\"event\":\"#1\"}");
        EXPECT_EQ(out[2].payload, std::string(300, 'y'));
        EXPECT_EQ(out[3].opcode, Opcode::Binary);
        EXPECT_EQ(out[4].opcode, Opcode::Close);
        // The first two payload bytes, 0x03e8, become the code 1000 and are no longer part of the
        // payload.
        EXPECT_EQ(out[4].closeCode, 1000);
        EXPECT_EQ(out[4].payload, "bye");
    }
}

TEST(WebSocketFrames, AFaultyFrameStopsTheReaderWithItsCloseCode) {
    struct Case {
        const char* what;
        std::string bytes;
        int code;
    };
    std::string unmasked = ClientFrame(0x81, "hi");
    unmasked[1] = static_cast<char>(unmasked[1] & 0x7F);
    // 0xff is the mask bit plus 127, and the eight-byte size that follows has its top bit set. No
    // key or body comes after it, so the size alone must cause the refusal.
    std::string hugeLength = "\x81\xff";
    hugeLength.append("\x80\x00\x00\x00\x00\x00\x00\x00", 8);
    // The limit of 100 covers a whole message, so fragments of 60 and 41 are too much. The ping of
    // 126 bytes exceeds it as well but must report 1002, so the control-frame rule takes
    // precedence over the limit.
    const Case cases[] = {
        {"unmasked", unmasked, 1002},
        {"reserved bit", ClientFrame(0xC1, "hi"), 1002},
        {"unknown opcode", ClientFrame(0x83, "hi"), 1002},
        {"continuation first", ClientFrame(0x80, "hi"), 1002},
        {"new message inside a fragmented one", ClientFrame(0x01, "a") + ClientFrame(0x81, "b"), 1002},
        {"fragmented ping", ClientFrame(0x09, "p"), 1002},
        {"long ping", ClientFrame(0x89, std::string(126, 'p')), 1002},
        {"close of one byte", ClientFrame(0x88, "x"), 1002},
        {"length over 63 bits", hugeLength, 1002},
        {"one frame over the limit", ClientFrame(0x81, std::string(101, 'x')), 1009},
        {"fragments over the limit",
         ClientFrame(0x01, std::string(60, 'x')) + ClientFrame(0x80, std::string(41, 'x')), 1009},
    };
    for (const auto& c : cases) {
        Reader reader(100);
        std::vector<Message> out;
        EXPECT_FALSE(reader.Feed(c.bytes, out)) << c.what;
        EXPECT_TRUE(out.empty()) << c.what;
        EXPECT_EQ(reader.FailureCode(), c.code) << c.what;
        EXPECT_FALSE(reader.Feed(ClientFrame(0x81, "after"), out)) << c.what << ": nothing after a fault";
        EXPECT_TRUE(out.empty()) << c.what;
    }
    // A frame header announcing too much is refused before its body arrives.
    Reader reader(100);
    std::vector<Message> out;
    // A size of 70000 needs the eight-byte form, so 2 + 8 + 4 = 14 bytes are exactly the header
    // and the key.
    EXPECT_FALSE(reader.Feed(ClientFrame(0x81, std::string(70000, 'x')).substr(0, 14), out));
    EXPECT_EQ(reader.FailureCode(), 1009);
}

} // namespace
} // namespace cardroom::server::net::websocket_frames
