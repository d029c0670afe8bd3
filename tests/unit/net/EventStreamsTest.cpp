/*
 * Checks how the network service turns realtime events into typed bodies. Each known event code
 * has a stream that holds its last body, and a separate notice carries the code, the channel and
 * the raw text. A payload comes in either as text or inside a parsed frame, and both ways must
 * give the same body. If the payload fits, the stream is set first and the notice follows; if not,
 * a log entry is all that remains. Further tests cover the reuse of body objects, delivery on the
 * main thread and the clearing of the streams.
 */
#include "engine/log/Log.h"
#include "net/NetworkService.h"
#include "net/WebsocketConverter.h"
#include "net/bodies/AllowPlayBody.h"
#include "net/bodies/GameEndBody.h"
#include "net/bodies/GetCardsBody.h"
#include "net/bodies/JoinRoomBody.h"
#include "net/bodies/PlayedCardBody.h"
#include "net/bodies/ReconnectGameStateBody.h"
#include "net/bodies/StartGameBody.h"
#include "net/bodies/ValidCardsReceiveBody.h"
#include "net/bodies/WelcomeUserCallbackBody.h"
#include "unit/net/WireFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

namespace cardroom::net {
namespace {

using Code = WebsocketHandlingEvents;
using tests::WireFixture;

// Drives the service without a connection: it is built with no HTTP client and no socket
// transport, and the tests pass events straight to OnWebsocketEvent. Only the dispatcher is real,
// so a test decides when queued work runs.
class EventStreams : public ::testing::Test {
protected:
    engine::MainThreadDispatcher dispatcher;
    NetworkService service{
        NetworkServiceOptions{"127.0.0.1:8443", nullptr, {nullptr, nullptr, &dispatcher, {}, {}}, [] {
                                  return std::string("u-1001");
                              }}};
    std::vector<std::tuple<int, std::string, std::string>> notices;
    // Declared after the list it fills, so it is destroyed before the list and its handler can't
    // write to a dead object.
    engine::Subscription noticeSubscription =
        service.OnReceivedWebSocketEvent([this](int id, const std::string& channel, const std::string& raw) {
            notices.emplace_back(id, channel, raw);
        });

    // Reads the stream's value directly. This needs no drain of the dispatcher, because the
    // service sets the value within the call that brings the event.
    BaseNetworkService::EventBody Current(Code code) { return service.EventStreamOf(code).Value(); }
};

TEST_F(EventStreams, ThereIsOneEmptyStreamForEachOfTheFifteenCodesInTheirOrder) {
    std::vector<int> codes;
    for (const auto& [code, stream] : service.EventStreams()) {
        codes.push_back(static_cast<int>(code));
        EXPECT_EQ(stream.Value(), nullptr);
    }
    // The codes have gaps, so the list is written out in full. Adding a code or changing the order
    // of the streams has to be matched here.
    EXPECT_EQ(codes, (std::vector<int>{1, 2, 4, 5, 7, 8, 9, 14, 21, 27, 31, 32, 33, 34, 37}));
}

TEST_F(EventStreams, EachDecodedCodeSetsItsStreamWithItsBodyTypeAndThenRaisesTheNotice) {
    // One row of the table below. The body type differs from row to row, so it is hidden behind
    // two functions: one tests the type, the other writes the body as JSON for comparing.
    struct Case {
        Code code;
        std::string fixture;
        std::function<bool(const BaseWebsocketReceiveBody*)> isRightBody;
        std::function<std::string(const BaseWebsocketReceiveBody*)> dump;
        // Takes both functions as one pair, so that a row can name its body type in a single call.
        Case(Code code, std::string fixture,
             std::pair<std::function<bool(const BaseWebsocketReceiveBody*)>,
                       std::function<std::string(const BaseWebsocketReceiveBody*)>>
                 type)
            : code(code), fixture(std::move(fixture)), isRightBody(type.first), dump(type.second) {}
    };
    // Builds the two functions for a body type. The argument is a null pointer that is never read
    // through; it is there only so that the type T can be deduced from it.
    auto is = [](auto* typed) {
        using T = std::remove_pointer_t<decltype(typed)>;
        return std::make_pair(
            std::function<bool(const BaseWebsocketReceiveBody*)>(
                [](const BaseWebsocketReceiveBody* body) { return dynamic_cast<const T*>(body) != nullptr; }),
            std::function<std::string(const BaseWebsocketReceiveBody*)>(
                [](const BaseWebsocketReceiveBody* body) {
                    const auto* typed = dynamic_cast<const T*>(body);
                    // The cast gives null for a body of another type. The marker text then makes
                    // the comparison fail instead of reading through a null pointer.
                    return typed != nullptr ? engine::json::Dump(*typed) : std::string("(another type)");
                }));
    };
    // These ten codes are the ones that are decoded into a body. The other five of the fifteen, 1,
    // 8, 31, 33 and 34, are covered by the test for codes that only raise the notice.
    const std::vector<Case> cases = {
        {Code::JoinRoom, "realtime/JoinRoomBody.json", is(static_cast<JoinRoomBody*>(nullptr))},
        {Code::GetCards, "realtime/GetCardsBody.json", is(static_cast<GetCardsBody*>(nullptr))},
        {Code::ValidCards, "realtime/ValidCardsReceiveBody.json",
         is(static_cast<ValidCardsReceiveBody*>(nullptr))},
        {Code::PlayedCard, "realtime/PlayedCardBody.json", is(static_cast<PlayedCardBody*>(nullptr))},
        {Code::OpenFirstCard, "realtime/StartGameBody.json", is(static_cast<StartGameBody*>(nullptr))},
        {Code::WelcomeUserCallback, "realtime/WelcomeUserCallbackBody.room.json",
         is(static_cast<WelcomeUserCallbackBody*>(nullptr))},
        {Code::AllowPlay, "realtime/AllowPlayBody.json", is(static_cast<AllowPlayBody*>(nullptr))},
        {Code::ForceLeaveUser, "realtime/ForceLeaveUser.json",
         is(static_cast<BaseWebsocketReceiveBody*>(nullptr))},
        {Code::GameEndData, "realtime/GameEndBody.json", is(static_cast<GameEndBody*>(nullptr))},
        {Code::ReconnectGameState, "realtime/ReconnectGameStateBody.json",
         is(static_cast<ReconnectGameStateBody*>(nullptr))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        // The list belongs to the fixture and would go on growing over the rows, while the counts
        // below are meant for one row.
        notices.clear();
        // The notice comes after the stream is set: a notice handler already sees the new body.
        auto order = service.OnReceivedWebSocketEvent([&](int id, const std::string&, const std::string&) {
            auto body = Current(static_cast<Code>(id));
            // An assertion in a lambda leaves only the lambda. That is enough to protect the next
            // line, and the checks after the event still run.
            ASSERT_NE(body, nullptr);
            EXPECT_TRUE(c.isRightBody(body.get()));
        });
        const auto raw = WireFixture(c.fixture);
        service.OnWebsocketEvent(static_cast<int>(c.code), "room_r-77_client", raw);
        auto body = Current(c.code);
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->evnt, static_cast<int>(c.code));
        EXPECT_TRUE(c.isRightBody(body.get()));
        // The text goes in once, so there is exactly one notice, with the raw text unchanged.
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0],
                  std::make_tuple(static_cast<int>(c.code), std::string("room_r-77_client"), raw));

        // The same payload in a frame: its body is read from the frame's own parsed document, and is the
        // body the text gave; the notice carries the payload's text, made for it.
        const auto frame = WebsocketConverter::ReadJson(
            R"({"event":"#publish","data":{"channel":"room_r-77_client","data":)" + raw + "}}");
        ASSERT_TRUE(frame.ok()) << frame.error();
        // Makes sure that this row really takes the path through the frame's document. Otherwise
        // the comparison below could pass without testing it.
        ASSERT_TRUE(frame->publication.inDocument);
        service.OnWebsocketEvent(frame->publication);
        auto fromFrame = Current(c.code);
        // The first body is still held by a local variable, so the second reading must produce
        // another object. The dumps then show that the two have equal contents.
        ASSERT_NE(fromFrame, body);
        EXPECT_EQ(c.dump(fromFrame.get()), c.dump(body.get()));
        // The list was not cleared in between: the first notice is from the text, the second from
        // the frame.
        ASSERT_EQ(notices.size(), 2u);
        EXPECT_EQ(std::get<1>(notices[1]), "room_r-77_client");
        // This text was written anew from the document and may differ in spacing from the fixture,
        // so both are parsed and compared as values.
        EXPECT_EQ(engine::json::Value::parse(std::get<2>(notices[1])), engine::json::Value::parse(raw));
    }
}

TEST_F(EventStreams, APayloadInAFrameThatDoesNotFitItsBodyIsLoggedWithItsText) {
    engine::LogCapture log;
    // The frame's one pass gives up on the body; the JSON layer reads the frame, the body fails there.
    const auto frame = WebsocketConverter::ReadJson(
        R"({"event":"#publish","data":{"channel":"room_r-77_client","data":{"event":7,"turnData":"h9"}}})");
    // turnData should be a list and is a string here. That spoils the body only: the frame itself
    // still reads as valid, and the error shows when the event is handled.
    ASSERT_TRUE(frame.ok()) << frame.error();
    service.OnWebsocketEvent(frame->publication);
    EXPECT_EQ(Current(Code::PlayedCard), nullptr);
    EXPECT_TRUE(notices.empty());
    EXPECT_TRUE(log.Contains(R"(Dropped event 7 on room_r-77_client: )"));
    EXPECT_TRUE(log.Contains(R"(Payload: {"event":7,"turnData":"h9"})"));
}

// Given payloads read one after another in frames, whose bodies are used again once nobody holds them, when
// each is read in the frame's pass, then it is the body the JSON layer reads from the same text: nothing of
// an earlier body survives in a later one (absent keys, shorter lists, a round end that is over).
TEST_F(EventStreams, ABodyReadInTheFramesPassIsTheBodyTheJsonLayerReadsEvenWhenItsObjectIsUsedAgain) {
    // The first payload fills nearly everything, so that anything left over would show in the
    // sparse ones after it. The others bring absent keys, nulls in place of objects and list
    // entries, repeated keys and unknown keys. The last three are for code 5 and do the same with
    // a full list, an empty one and an entry without a card.
    const std::vector<std::string> payloads = {
        R"({"event":7,"actionIndex":12,"roundIndex":3,"nextUserData":{"nextUser":"u-1002","attackers":["u-1001",)"
        R"("u-1003","u-1004-with-a-long-id-beyond-sso"],"defender":"u-1002","timeout":15000},"playedCardData":{)"
        R"("userId":"u-1001","isBot":true,"type":1,"card":"s9"},"turnData":[{"card":"h9","defendedBy":"hQ"},)"
        R"({"card":"d9","defendedBy":"dK"},{"card":"s9","defendedBy":""}],"roundEndData":{"roomType":"small",)"
        R"("gameEnded":true,"userPositions":[2,1],"cases":"bita","defender":"u-1002"},"deckData":{"deckCount":14,)"
        R"("trump":"c7","trumpSuit":3,"users":[{"userId":"u-1001","newCardsCount":1,"totalCardsCount":6}]},)"
        R"("userData":{"userId":"u-1001","status":2,"cardsCount":4},"dealSeed":"0a1b","dealSalt":"ff"})",
        R"({"event":7,"actionIndex":13})",
        R"({"event":7,"nextUserData":null,"turnData":[null,{"card":"h9"}],"roundEndData":null,"deckData":{}})",
        R"({"event":7,"actionIndex":1,"actionIndex":2,"nextUserData":{"nextUser":"a","timeout":1.5},)"
        R"("nextUserData":{"defender":"b"},"x":[1,{"y":null}],"deckData":{"x":{"z":[]},"deckCount":3}})",
        R"({"event":7,"turnData":[{"card":"c6","defendedBy":"c7"}],"playedCardData":{"card":"s9"}})",
        R"({"event":5,"cards":[{"card":"h9","canSwap":true,"targets":["s6","d6"]},{"card":"hQ"}]})",
        R"({"event":5,"cards":[]})",
        R"({"event":5,"cards":[{"targets":null}]})",
    };
    // Reads the payload a second time through the JSON layer and compares the two bodies by their
    // JSON text, so every field that is written out takes part. What counts as right for a
    // repeated key or a null is therefore whatever the JSON layer makes of it.
    const auto same = [](const BaseWebsocketReceiveBody& body, const std::string& payload) {
        if (const auto* played = dynamic_cast<const PlayedCardBody*>(&body)) {
            auto reference = engine::json::Parse<PlayedCardBody>(payload);
            EXPECT_TRUE(reference.ok()) << reference.error();
            EXPECT_EQ(engine::json::Dump(*played), engine::json::Dump(reference.value()));
            return reference.ok() && engine::json::Dump(*played) == engine::json::Dump(reference.value());
        }
        // Whatever is not a played card has to be a valid-cards body, since the payloads use only
        // the codes 7 and 5. With another type the pointer is null and the result is false.
        const auto* valid = dynamic_cast<const ValidCardsReceiveBody*>(&body);
        auto reference = engine::json::Parse<ValidCardsReceiveBody>(payload);
        EXPECT_TRUE(valid != nullptr && reference.ok());
        // The order matters: the pointer and the parse result are tested before either is read.
        return valid != nullptr && reference.ok() &&
               engine::json::Dump(*valid) == engine::json::Dump(reference.value());
    };
    // Forwards, then backwards: each body meets objects that held the others.
    std::vector<std::string> order = payloads;
    // Eight payloads become sixteen readings. The full one comes first and last, so the sparse
    // ones are read after it on the way out and it is read after them on the way back.
    order.insert(order.end(), payloads.rbegin(), payloads.rend());
    for (const auto& payload : order) {
        SCOPED_TRACE(payload);
        const auto frame = WebsocketConverter::ReadJson(
            R"({"event":"#publish","data":{"channel":"room_r-77_client","data":)" + payload + "}}");
        ASSERT_TRUE(frame.ok()) << frame.error();
        service.OnWebsocketEvent(frame->publication);
        // The code is taken from the frame's own reading of the payload, so the right stream is
        // found for both kinds of body.
        const auto body = Current(static_cast<Code>(frame->publication.eventId));
        ASSERT_NE(body, nullptr);
        // Both pointers must lead to the same object. An equal body at another address would mean
        // that the payload had been read a second time.
        EXPECT_EQ(frame->publication.body, body) << "read in the frame's pass";
        EXPECT_TRUE(same(*body, payload));
    }
}

// Given more bodies held at once than are kept for use again, when further frames are read, then every held
// body keeps what it was read with, and each frame's body is a new object.
TEST_F(EventStreams, ABodyThatSomeoneStillHoldsIsNeverReadIntoAgain) {
    // Puts the number in two places, in a plain field and in a card inside the list. For 3 the
    // body has actionIndex 3 and the card h3, so a mix of two readings would show.
    const auto frameOf = [](int actionIndex) {
        return R"({"event":"#publish","data":{"channel":"room_r-77_client","data":{"event":7,"actionIndex":)" +
               std::to_string(actionIndex) + R"(,"turnData":[{"card":"h)" + std::to_string(actionIndex) +
               R"("}]}}})";
    };
    std::vector<std::shared_ptr<const PlayedCardBody>> held;
    for (int i = 0; i < 20; ++i) {
        const auto frame = WebsocketConverter::ReadJson(frameOf(i));
        ASSERT_TRUE(frame.ok());
        service.OnWebsocketEvent(frame->publication);
        // The cast pointer shares ownership with the stream's, so keeping it in the list counts as
        // holding the body.
        auto body = std::dynamic_pointer_cast<const PlayedCardBody>(Current(Code::PlayedCard));
        ASSERT_NE(body, nullptr);
        for (const auto& earlier : held) {
            // All earlier bodies are still alive, so an address can't have been freed and given
            // out again. Different pointers here do mean different objects.
            EXPECT_NE(earlier, body);
        }
        held.push_back(body);
    }
    // The contents are checked only after all twenty readings, so that a later frame written into
    // an earlier body would be noticed.
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(held[i]->actionIndex, i);
        ASSERT_EQ(held[i]->turnData.size(), 1u);
        EXPECT_EQ(held[i]->turnData[0].card, "h" + std::to_string(i));
    }
}

TEST_F(EventStreams, CodesThatAreNotDecodedOnlyRaiseTheNotice) {
    // The first five codes have a stream but no decoded body. The last three, 0, 99 and -4, have
    // no stream at all, and must still get through without an error.
    for (int code : {1, 8, 31, 33, 34, 0, 99, -4}) {
        SCOPED_TRACE(code);
        notices.clear();
        service.OnWebsocketEvent(code, "user_u-1001_client", R"({"event":)" + std::to_string(code) + "}");
        // Exactly one notice for each code: an unknown code is passed on and not dropped.
        EXPECT_EQ(notices.size(), 1u);
    }
    for (const auto& [code, stream] : service.EventStreams()) {
        EXPECT_EQ(stream.Value(), nullptr);
    }
}

TEST_F(EventStreams, APayloadThatDoesNotFitItsBodyIsLoggedAndCarriesNoEvent) {
    engine::LogCapture log;
    // Two ways to fail: valid JSON of the wrong shape, then text that is no JSON at all. Both
    // leave their stream empty and raise no notice, and the log names the code and the channel.
    service.OnWebsocketEvent(7, "room_r-77_client", R"({"event":7,"turnData":"h9"})");
    service.OnWebsocketEvent(21, "user_u-1001_client", "not json at all");
    EXPECT_EQ(Current(Code::PlayedCard), nullptr);
    EXPECT_EQ(Current(Code::AllowPlay), nullptr);
    EXPECT_TRUE(notices.empty());
    EXPECT_TRUE(log.Contains("Dropped event 7 on room_r-77_client"));
    EXPECT_TRUE(log.Contains("Dropped event 21 on user_u-1001_client"));
}

TEST_F(EventStreams, TheSameCodeOnTheRoomAndTheUserChannelUpdatesTheSameStream) {
    service.OnWebsocketEvent(21, "room_r-77_client", R"({"event":21,"allowPlay":true,"roomType":"small"})");
    service.OnWebsocketEvent(21, "user_u-1001_client", R"({"event":21,"allowPlay":false,"roomType":"big"})");
    auto body = std::dynamic_pointer_cast<const AllowPlayBody>(Current(Code::AllowPlay));
    ASSERT_NE(body, nullptr);
    // The room's event came first with "small" and the user's second with "big". A stream is
    // chosen by code alone, so the later one has replaced the earlier.
    EXPECT_EQ(body->roomType, "big");
}

TEST_F(EventStreams, SubscribersTakeEveryBodyOnTheMainThreadInOrderEvenWhenTwoAreEqual) {
    std::vector<std::string> seen;
    // The typed view of a stream casts each body to the requested type and delivers through the
    // dispatcher, unlike a subscription on the stream itself, which is called at once.
    auto subscription = service.ObserveEvent<AllowPlayBody>(Code::AllowPlay)
                            .Subscribe([&](const std::shared_ptr<const AllowPlayBody>& body) {
                                seen.push_back(body->roomType);
                            });
    // The same text is sent twice on purpose: a stream that dropped repeated values would lose a
    // real event.
    const std::string same = R"({"event":21,"allowPlay":true,"roomType":"small"})";
    service.OnWebsocketEvent(21, "user_u-1001_client", same);
    service.OnWebsocketEvent(21, "user_u-1001_client", same);
    service.OnWebsocketEvent(21, "user_u-1001_client", R"({"event":21,"allowPlay":true,"roomType":"big"})");
    EXPECT_TRUE(seen.empty()) << "nothing is delivered before the main thread drains its queue";
    // Runs the queued deliveries on this thread, which plays the main thread here.
    dispatcher.Drain();
    // The empty start value is skipped; every body after it arrives, the equal ones included.
    EXPECT_EQ(seen, (std::vector<std::string>{"small", "small", "big"}));
}

TEST_F(EventStreams, ANewSubscriberGetsTheLastBodyAndAfterClearingGetsNoneFirst) {
    service.OnWebsocketEvent(14, "user_u-1001_client", R"({"event":14})");
    std::vector<BaseNetworkService::EventBody> seen;
    // The event came before this subscription, so the one value seen is the stream's stored body.
    // It arrives within the Subscribe call, with no drain needed.
    auto late = service.EventStreamOf(Code::WelcomeUserCallback).Subscribe([&](const auto& body) {
        seen.push_back(body);
    });
    ASSERT_EQ(seen.size(), 1u);
    auto welcome = std::dynamic_pointer_cast<const WelcomeUserCallbackBody>(seen[0]);
    ASSERT_NE(welcome, nullptr);
    // A welcome without data is still a body: the stream is set and only the optional part is
    // empty.
    EXPECT_FALSE(welcome->data.has_value());

    // Puts a body into a second stream before the clearing, so that the empty value found there
    // later is the work of ClearEventStream and not just the start value.
    service.OnWebsocketEvent(27, "room_r-77_client", R"({"event":27})");
    service.ClearEventStream();
    for (const auto& [code, stream] : service.EventStreams()) {
        EXPECT_EQ(stream.Value(), nullptr);
    }
    std::vector<BaseNetworkService::EventBody> afterClear;
    auto fresh = service.EventStreamOf(Code::ForceLeaveUser).Subscribe([&](const auto& body) {
        afterClear.push_back(body);
    });
    // A new subscriber still gets one first call, with null in place of a body. A handler on the
    // raw stream therefore has to expect null.
    EXPECT_EQ(afterClear, std::vector<BaseNetworkService::EventBody>{nullptr});
}

} // namespace
} // namespace cardroom::net
