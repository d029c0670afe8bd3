/*
 * Pins how the converter turns one frame's text into a typed message, or into a failed result with
 * an error text. A table of frames fixes the kind, cid and rid expected for each shape, and
 * further tests look inside the message at its data record, its error value or its publication.
 * They check ok() before looking into the message. The last tests hold the limits: malformed or
 * ill-typed frames, nesting far beyond what the reader permits, and the refusal to write a message
 * back out.
 */
#include "net/WebsocketConverter.h"
#include "net/SocketAuthentication.h"
#include "net/SocketPublish.h"
#include "net/SocketSetToken.h"

#include <gtest/gtest.h>

namespace cardroom::net {
namespace {

// One row of the table: name only labels a failure through SCOPED_TRACE. An id left as nullopt
// demands that the message has no id at all, so a reader that filled in 0 for a missing cid would
// fail.
struct FrameCase {
    const char* name;
    const char* frame;
    WebsocketMessageType type;
    std::optional<int> cid;
    std::optional<int> rid;
};

TEST(WebsocketConverter, ReadsEachKindOfFrameIntoItsType) {
    // The two kinds of answer have no event name: the row with rid 1 carries the session data and
    // must read as IsAuthenticated, while rid 5 and rid 3 are plain acknowledgements, with or
    // without an error. Names starting with # and "listen" have their own kinds; "chat" and even a
    // null event fall back to Event.
    const FrameCase cases[] = {
        {"handshake answer", R"({"rid":1,"data":{"id":"abc","pingTimeout":20000,"isAuthenticated":true}})",
         WebsocketMessageType::IsAuthenticated, std::nullopt, 1},
        {"acknowledgement", R"({"rid":5})", WebsocketMessageType::AckReceive, std::nullopt, 5},
        {"error acknowledgement", R"({"rid":3,"error":{"name":"BrokerError","message":"no"}})",
         WebsocketMessageType::AckReceive, std::nullopt, 3},
        {"publication", R"({"event":"#publish","data":{"channel":"user_7_client","data":{"event":14}}})",
         WebsocketMessageType::Publish, std::nullopt, std::nullopt},
        {"remove token", R"({"event":"#removeAuthToken"})", WebsocketMessageType::RemoveToken, std::nullopt,
         std::nullopt},
        {"set token", R"({"event":"#setAuthToken","data":{"token":"t.o.k"},"cid":4})",
         WebsocketMessageType::SetToken, 4, std::nullopt},
        {"listen", R"({"event":"listen","data":null})", WebsocketMessageType::Listen, std::nullopt,
         std::nullopt},
        {"plain event", R"({"event":"chat","data":{"text":"hi"},"cid":9})", WebsocketMessageType::Event, 9,
         std::nullopt},
        {"null event", R"({"event":null})", WebsocketMessageType::Event, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto message = WebsocketConverter::ReadJson(c.frame);
        // A refused frame ends the whole test here, since there is no message to look into; a
        // wrong field below only records a failure and the loop goes on.
        ASSERT_TRUE(message.ok()) << message.error();
        EXPECT_EQ(message->type, c.type);
        EXPECT_EQ(message->cid, c.cid);
        EXPECT_EQ(message->rid, c.rid);
    }
}

TEST(WebsocketConverter, FillsTheDataRecordsOfTheSpecialFrames) {
    auto answer = WebsocketConverter::ReadJson(
        R"({"rid":1,"data":{"id":"abc","pingTimeout":20000,"isAuthenticated":false}})");
    ASSERT_TRUE(answer.ok());
    // DataAs gives null when the message holds another kind of record or none, so the pointer is
    // checked before it is followed.
    auto* authentication = answer->DataAs<SocketAuthentication>();
    ASSERT_NE(authentication, nullptr);
    EXPECT_EQ(authentication->id, "abc");
    EXPECT_EQ(authentication->pingTimeout, 20000);
    EXPECT_FALSE(authentication->isAuthenticated);

    auto setToken = WebsocketConverter::ReadJson(R"({"event":"#setAuthToken","data":{"token":"t.o.k"}})");
    ASSERT_TRUE(setToken.ok());
    ASSERT_NE(setToken->DataAs<SocketSetToken>(), nullptr);
    EXPECT_EQ(setToken->DataAs<SocketSetToken>()->token, "t.o.k");

    auto error = WebsocketConverter::ReadJson(R"({"rid":3,"error":{"name":"BrokerError"}})");
    ASSERT_TRUE(error.ok());
    ASSERT_TRUE(error->error.has_value());
    EXPECT_EQ((*error->error)["name"], "BrokerError");
    // An error answer keeps its error as a JSON value of its own and makes no data record, so a
    // reader of such a message must not count on data.
    EXPECT_EQ(error->data, nullptr);
}

TEST(WebsocketConverter, GivesAPublicationItsEventIdChannelAndRawPayload) {
    auto message = WebsocketConverter::ReadJson(
        R"({"event":"#publish","data":{"channel":"room_r1_client","data":{"event":7,"actionIndex":3}}})");
    ASSERT_TRUE(message.ok());
    ASSERT_EQ(message->type, WebsocketMessageType::Publish);
    // The publication may be a view of the document parsed on this thread, which lasts until the
    // thread reads its next frame. Reading a second frame before the checks below would pull it
    // away.
    const Publication& publish = message->publication;
    EXPECT_EQ(publish.channel, "room_r1_client");
    EXPECT_EQ(publish.eventId, 7);
    // Both sides are parsed before they are compared, so the raw text is free to differ from the
    // frame in spacing.
    EXPECT_EQ(engine::json::Value::parse(publish.RawText()),
              engine::json::Value::parse(R"({"event":7,"actionIndex":3})"));
}

TEST(WebsocketConverter, RefusesFramesThatCarryNoUsableEvent) {
    // The first two are no JSON object at all, the next three give no integer event code, and the
    // rest have a field of the wrong type: channel, token and pingTimeout. Each must come back as
    // a failed result; an exception would fail the test.
    const char* frames[] = {
        "not json",
        "[1,2]",
        R"({"event":"#publish","data":{"channel":"user_7_client","data":{"text":"no code"}}})",
        R"({"event":"#publish","data":{"channel":"user_7_client","data":{"event":"seven"}}})",
        R"({"event":"#publish","data":{"channel":"user_7_client","data":"text"}})",
        R"({"event":"#publish","data":{"channel":5,"data":{"event":7}}})",
        R"({"event":"#setAuthToken","data":{"token":12}})",
        R"({"rid":1,"data":{"pingTimeout":"soon"}})",
    };
    for (const char* frame : frames) {
        SCOPED_TRACE(frame);
        auto message = WebsocketConverter::ReadJson(frame);
        EXPECT_FALSE(message.ok());
        EXPECT_FALSE(message.error().empty());
    }
}

TEST(WebsocketConverter, RefusesAPublicationNestedTooDeepInsteadOfOverflowingTheStack) {
    const std::size_t depth = 500'000; // a 1 MB frame, within what the transport accepts
    // The brackets alone are 500,000 opening and 500,000 closing characters. A reader that
    // recursed once per level without a limit would run out of stack before it could report
    // anything.
    std::string frame = R"({"event":"#publish","data":{"channel":"room_1_client","data":{"event":7,"x":)" +
                        std::string(depth, '[') + std::string(depth, ']') + "}}}";

    auto message = WebsocketConverter::ReadJson(frame);

    EXPECT_FALSE(message.ok());
    // The wording tells the depth limit apart from an ordinary syntax error, which would also make
    // ok() false.
    EXPECT_NE(message.error().find("nested deeper"), std::string::npos) << message.error();
}

TEST(WebsocketConverter, DoesNotWriteFrames) {
    // Messages only travel inwards through this converter, so writing even an empty one throws.
    engine::json::Ordered out;
    EXPECT_THROW(engine::json::JsonConverter<WebsocketMessage>::Write(out, WebsocketMessage{}),
                 std::logic_error);
}

} // namespace
} // namespace cardroom::net
