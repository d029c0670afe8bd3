#include "net/NetworkService.h"
#include "net/SocketAuthentication.h"
#include "net/SocketPublish.h"
#include "net/SocketSetToken.h"
#include "net/WebsocketConverter.h"

#include <gtest/gtest.h>

#include <string>

namespace cardroom::net {
namespace {

using engine::json::Value;

// Given one frame text, when it is read by the converter and by the JSON layer alone, then both give the
// same outcome: the same failure message, or the same frame with payloads that are the same JSON value.
// Returns whether the converter took the frame's fast reading (a publication that views its parsed document).
bool ExpectSameReading(const std::string& frame) {
    SCOPED_TRACE(frame.size() > 200 ? frame.substr(0, 200) + "..." : frame);
    auto fast = WebsocketConverter::ReadJson(frame);
    auto reference = WebsocketConverter::ReadJsonLayer(frame);
    EXPECT_EQ(fast.ok(), reference.ok()) << (fast.ok() ? reference.error() : fast.error());
    if (fast.ok() != reference.ok()) {
        return false;
    }
    if (!fast.ok()) {
        EXPECT_EQ(fast.error(), reference.error());
        return false;
    }
    EXPECT_EQ(fast->type, reference->type);
    EXPECT_EQ(fast->cid, reference->cid);
    EXPECT_EQ(fast->rid, reference->rid);
    EXPECT_EQ(fast->error, reference->error);
    EXPECT_EQ(fast->eventName, reference->eventName);
    if (const auto* expected = reference->DataAs<SocketPublish>()) {
        const Publication& publish = fast->publication;
        EXPECT_EQ(reference->publication.channel, expected->channel);
        EXPECT_EQ(reference->publication.RawText(), expected->rawData);
        EXPECT_EQ(publish.channel, expected->channel);
        EXPECT_EQ(publish.eventId, expected->eventId);
        const std::string raw = publish.RawText();
        const auto payload = Value::parse(raw, nullptr, false);
        EXPECT_FALSE(payload.is_discarded()) << raw;
        EXPECT_EQ(payload, Value::parse(expected->rawData));
        EXPECT_EQ(payload, expected->data);
        // The fast reading makes no JSON layer record; it reads a decoded code's body in the same pass.
        EXPECT_EQ(publish.inDocument, fast->data == nullptr);
        EXPECT_EQ(publish.body != nullptr,
                  publish.inDocument && NetworkService::IsDecodedEvent(publish.eventId));
        return publish.inDocument;
    } else if (const auto* expected = reference->DataAs<SocketAuthentication>()) {
        EXPECT_NE(fast->DataAs<SocketAuthentication>(), nullptr);
        EXPECT_EQ(fast->DataAs<SocketAuthentication>()->id, expected->id);
    } else if (const auto* expected = reference->DataAs<SocketSetToken>()) {
        EXPECT_NE(fast->DataAs<SocketSetToken>(), nullptr);
        EXPECT_EQ(fast->DataAs<SocketSetToken>()->token, expected->token);
    } else {
        EXPECT_EQ(fast->data, nullptr);
    }
    return false;
}

std::string Publication(const std::string& payload, const std::string& rest = "") {
    return R"({"event":"#publish","data":{"channel":"room_r1_client","data":)" + payload + "}" + rest + "}";
}

TEST(WebsocketConverterFastReading, ReadsPublicationsAsTheJsonLayerDoes) {
    const std::string frames[] = {
        Publication(R"({"event":7,"actionIndex":3,"turnData":[{"card":"h9"}],"deckData":{"trump":"c7"}})"),
        Publication(
            R"({"event":7,"z":1,"a":{"y":[1,2.5,-0,1e2,-3E-2],"b":null,"c":true},"actionIndex":null})"),
        Publication(
            R"({"event":7,"turnData":[null,{"defendedBy":"hQ","card":"h9"}],"turnData":[{"card":"s6"}]})"),
        Publication(R"({"event":-2147483648})"),
        Publication(R"({"event":9})", R"(,"cid":4,"rid":5)"),
        Publication(R"({"event":9})", R"(,"cid":null,"rid":"5")"),
        Publication(R"({"event":9})", R"(,"cid":4294967296,"rid":-2147483649)"),
        Publication(R"({"event":9})", R"(,"error":{"name":"BrokerError"})"),
        R"( { "event" : "#publish" , "data" : { "data" : { "event" : 14 , "name" : "Ann B" } } } )",
        R"({"event":"#publish","data":{"channel":null,"data":{"event":2}}})",
        Publication(R"({"event":5,"text":"caf)"
                    "\xc3\xa9 \xe2\x82\xac \xf0\x9f\x82\xa1"
                    R"("})"),
        Publication(R"({"event":5,"n":123456789012345678,"u":12345678901234567890,"d":0.1,"e":5e-324})"),
        Publication(R"({"event":5,"big":1e308,"k":{"":{"":[[]]}},"n":123456789012345678901234567890})"),
        Publication(R"({"event":7})") + "\r\n",
    };
    for (const auto& frame : frames) {
        EXPECT_TRUE(ExpectSameReading(frame)) << "read by the JSON layer: " << frame;
    }
}

TEST(WebsocketConverterFastReading, LeavesFramesItDoesNotTakeToTheJsonLayer) {
    const std::string frames[] = {
        // Publications in shapes the fast reading leaves to the JSON layer: the code not first or not
        // written as a plain integer, a key named twice at the frame's levels or the payload's code named
        // twice, escapes, numbers it cannot read exactly, a publication whose body does not fit.
        Publication(R"({"z":1,"event":7})"),
        Publication(R"({"event":7.0})"),
        Publication(R"({"event":7,"event":9})"),
        Publication(R"({"event":"x","event":9})"),
        Publication(R"({"event":9})", R"(,"cid":4,"rid":1.0)"),
        Publication(R"({"event":9})", R"(,"cid":1e20)"),
        R"({"event":"#publish","data":{"channel":"a","channel":"b","data":{"event":1},"data":{"event":2}}})",
        R"({"event":"chat","event":"#publish","data":{"channel":"u","data":{"event":4}}})",
        R"({"event":"#publish","data":{"channel":"room_\u0031","data":{"event":4}}})",
        R"({"event":"#publish","data":{"\u0063hannel":"x","data":{"event":4}}})",
        Publication(R"({"event":5,"name":"Ann \"B\""})"),
        Publication(R"({"event":5,"text":"\u00e9\u20ac\ud83c\udca1 \/ \b\f\n\r\t \u0000 \ud83c\udca1"})"),
        Publication(R"({"event":5,"tiny":1e-400})"),
        Publication(R"({"event":7,"actionIndex":3.0})"),
        Publication(R"({"event":7,"turnData":"h9"})"),
        Publication(R"({"event":7,"actionIndex":2147483648})"),
        // Other kinds of frames.
        R"({"rid":1,"data":{"id":"abc","pingTimeout":20000,"isAuthenticated":true}})",
        R"({"rid":3,"error":{"name":"BrokerError","message":"no"}})",
        R"({"event":"#setAuthToken","data":{"token":"t.o.k"},"cid":4})",
        R"({"event":"#removeAuthToken"})",
        R"({"event":"listen","data":null})",
        R"({"event":null})",
        R"({"event":"#publish","event":"chat","data":{"channel":"u","data":{"event":4}}})",
        // Publications that do not fit.
        Publication(R"({"event":2147483648})"),
        Publication(R"({"event":7.5})"),
        Publication(R"({"event":null})"),
        Publication(R"({"event":7,"event":"seven"})"),
        Publication(R"([7])"),
        Publication("null"),
        R"({"event":"#publish","data":{"channel":7,"data":{"event":4}}})",
        R"({"event":"#publish","data":null})",
        R"({"event":"#publish"})",
        // Text that one parser or the other refuses.
        Publication(R"({"event":7,"n":1e400})"),
        Publication(R"({"event":7,"s":"\udc00"})"),
        Publication(R"({"event":7,"s":"\ud800"})"),
        Publication(R"({"event":7,"s":"\ud800\u0041"})"),
        Publication("{\"event\":7,\"s\":\"a\x01\"}"),
        Publication("{\"event\":7,\"s\":\"\xff\xfe\"}"),
        Publication("{\"event\":7,\"s\":\"\xed\xa0\x80\"}"),
        "\xef\xbb\xbf" + Publication(R"({"event":7})"),
        Publication("{\"event\":7,\"s\":\"\xc0\xaf\"}"),
        Publication("{\"event\":7,\"s\":\"\xf4\x90\x80\x80\"}"),
        Publication("{\"event\":7,\"s\":\"\xe2\x82\"}"),
        Publication(R"({"event":7})") + std::string(1, '\0'),
        Publication(std::string("{\"event\":7,\"s\":\"a") + '\0' + "b\"}"),
        Publication(R"({"event":7})") + " x",
        Publication(R"({"event":7,})"),
        Publication(R"({"event":07})"),
        "",
        "   ",
        "not json",
        "[1,2]",
    };
    for (const auto& frame : frames) {
        EXPECT_FALSE(ExpectSameReading(frame)) << "taken by the fast reading: " << frame;
    }
}

TEST(WebsocketConverterFastReading, AcceptsThePermittedNestingAndRefusesOneLevelMore) {
    // The frame, its data and the payload are three levels; the payload's "x" brings the rest.
    const auto nested = [](std::size_t levels) {
        return Publication(R"({"event":7,"x":)" + std::string(levels - 3, '[') +
                           std::string(levels - 3, ']') + "}");
    };
    const std::string deepest = nested(engine::json::MaxNestingDepth);
    const std::string tooDeep = nested(engine::json::MaxNestingDepth + 1);

    // (A fast reading views the thread's document until the thread reads its next frame.)
    auto accepted = WebsocketConverter::ReadJson(deepest);
    ASSERT_TRUE(accepted.ok()) << accepted.error();
    ASSERT_TRUE(accepted->publication.inDocument);
    EXPECT_EQ(Value::parse(accepted->publication.RawText()),
              WebsocketConverter::ReadJsonLayer(deepest)->DataAs<SocketPublish>()->data);

    auto refused = WebsocketConverter::ReadJson(tooDeep);
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().find("nested deeper"), std::string::npos) << refused.error();
}

} // namespace
} // namespace cardroom::net
