#include "net/SimdJsonReader.h"
#include "net/bodies/AllowPlayBody.h"
#include "net/bodies/PlayedCardBody.h"
#include "net/bodies/ReconnectGameStateBody.h"
#include "net/bodies/StartGameBody.h"
#include "net/bodies/WelcomeUserCallbackBody.h"
#include "unit/net/WireFixture.h"

#include <gtest/gtest.h>

namespace cardroom::net {
namespace {

// The fast reader and the JSON layer must agree on every input: both succeed with the same body, or both fail
// with the same message.
template <class T> void ExpectSameReading(const std::string& text) {
    SCOPED_TRACE(text.substr(0, 160));
    auto fast = SimdJsonReader::Parse<T>(text);
    auto reference = engine::json::Parse<T>(text);
    ASSERT_EQ(fast.ok(), reference.ok()) << (fast.ok() ? reference.error() : fast.error());
    if (fast.ok()) {
        EXPECT_EQ(engine::json::Dump(fast.value()), engine::json::Dump(reference.value()));
    } else {
        EXPECT_EQ(fast.error(), reference.error());
    }
}

TEST(SimdJsonReader, ReadsEveryRealtimeFixtureAsTheJsonLayerDoes) {
    for (const char* name : {"PlayedCardBody.json", "PlayedCardBody.roundEnd.json"}) {
        ExpectSameReading<PlayedCardBody>(tests::WireFixture(std::string("realtime/") + name));
    }
    ExpectSameReading<StartGameBody>(tests::WireFixture("realtime/StartGameBody.json"));
    ExpectSameReading<ReconnectGameStateBody>(tests::WireFixture("realtime/ReconnectGameStateBody.json"));
    ExpectSameReading<WelcomeUserCallbackBody>(
        tests::WireFixture("realtime/WelcomeUserCallbackBody.room.json"));
    ExpectSameReading<WelcomeUserCallbackBody>(
        tests::WireFixture("realtime/WelcomeUserCallbackBody.lobby.json"));
}

TEST(SimdJsonReader, AgreesWithTheJsonLayerOnTheInputsWhereParsersUsuallyDiffer) {
    const std::string deep = std::string(2000, '[') + std::string(2000, ']');
    const std::vector<std::string> inputs = {
        R"({"event":21,"roomType":"small","roomType":"big"})",   // the last duplicate wins
        R"({"event":21,"message":"1","message":2})",             // ... even after a wrong first value
        R"({"event":2.0e1,"message":1e1,"allowPlay":true})",     // integral doubles are integers
        R"({"event":21,"message":2.5})",                         // a fraction is not
        R"({"event":21,"message":2147483648})",                  // beyond 32 bits
        R"({"event":21,"message":-2147483648})",                 //
        R"({"event":21,"message":18446744073709551616})",        // beyond 64 bits
        R"({"event":21,"message":1e400})",                       //
        R"({"event":21,"allowPlay":1})",                         // a number is not a boolean
        R"({"event":21,"roomType":null,"allowPlay":null})",      // null leaves the zero value
        R"({"event":21,"roomType":"\u0000\ud83c\udccf\u00e9"})", // escapes and surrogate pairs
        R"({"event":21,"roomType":"\ud800"})",                   // a lone surrogate
        "{\"event\":21,\"roomType\":\"\xc3\x28\"}",              // invalid UTF-8
        R"({"event":21,"extra":)" + deep + "}",                  // deeper than the fast parser goes
        R"([21])",
        R"("text")",
        "",
        "{",
        R"({"event":21} trailing)", // not one object
    };
    for (const auto& input : inputs) {
        ExpectSameReading<AllowPlayBody>(input);
    }
    const std::vector<std::string> plays = {
        R"({"event":7,"turnData":[null,{"card":"h9"},{"card":"s9","defendedBy":null}]})",
        R"({"event":7,"turnData":{"card":"h9"}})",
        R"({"event":7,"nextUserData":{"timeout":1e39}})", // beyond float
        R"({"event":7,"nextUserData":{"timeout":-1.5e3,"attackers":["a",null,"b"]}})",
        R"({"event":7,"deckData":{"trumpSuit":7,"users":null},"roundEndData":null})",
        R"({"event":7,"deckData":{"users":[{"userId":5}]}})",
        R"({"event":7,"userData":[]})",
        R"({"event":-0,"nextUserData":{"timeout":-0},"actionIndex":-0.0})", // negative zero
        R"({"event":7,"nextUserData":{"timeout":1.0000000000000002,"nextUser":"\/"}})",
    };
    for (const auto& input : plays) {
        ExpectSameReading<PlayedCardBody>(input);
    }
}

} // namespace
} // namespace cardroom::net
