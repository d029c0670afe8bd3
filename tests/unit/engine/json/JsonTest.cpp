/*
 * Checks that records described by field macros turn into JSON text and back, and that bad text
 * yields an error message instead of a crash. Parse returns a result that holds either the value
 * or an error string, so tests check it before they use the value. One large record covers
 * numbers, text, enums, optionals, lists, nested records and dates, and a small one relies on a
 * hand-written converter. Nesting depth, UTF-8 and date-times have tests of their own.
 */
#include "engine/json/Json.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using namespace cardroom::engine;
namespace json = cardroom::engine::json;

namespace {

// Enums are written and read as numbers, so these values are part of the format: Hearts is 2.
enum class Suit { Clubs = 0, Diamonds = 1, Hearts = 2, Spades = 3 };

struct Prize {
    // A default that is not empty makes it visible that a null record keeps its initial values.
    std::string type = "gold";
    int amount = 0;
    CARDROOM_JSON(Prize, CARDROOM_FIELD(type), CARDROOM_FIELD(amount))
};

struct Body {
    int event = 0;
    std::string roomId;
    std::int64_t userId = 0;
    float timeout = 0;
    bool bot = false;
    Suit trump = Suit::Clubs;
    std::optional<std::string> name;
    std::optional<int> level;
    std::vector<Prize> prizes;
    Prize main;
    // Its JSON key is "productId", so renaming the member leaves the text unchanged.
    std::string storeId;
    json::DateTimeOffset endsAt;
    CARDROOM_JSON(Body, CARDROOM_FIELD(event), CARDROOM_FIELD(roomId), CARDROOM_FIELD(userId),
                  CARDROOM_FIELD(timeout), CARDROOM_FIELD(bot), CARDROOM_FIELD(trump), CARDROOM_FIELD(name),
                  CARDROOM_FIELD(level), CARDROOM_FIELD(prizes), CARDROOM_FIELD(main),
                  CARDROOM_FIELD_KEY(storeId, "productId"), CARDROOM_FIELD(endsAt))
};

// A card code the server sends either as "6H" or as {"rank": "6", "suit": "H"}.
struct CardCode {
    std::string code;
};

} // namespace

// Stands before Hand, whose field list uses it, because a specialization must be declared before
// the first use that would instantiate the general template. It also has to be outside the unnamed
// namespace, in a scope that encloses json.
template <> struct json::JsonConverter<CardCode> {
    static bool Read(const Value& in, CardCode& out, std::string& error) {
        if (in.is_string()) {
            out.code = in.get<std::string>();
            return true;
        }
        // A missing key becomes a null value here and fails the string test, so the indexing below
        // meets only keys that exist.
        if (in.is_object() && in.value("rank", Value()).is_string() &&
            in.value("suit", Value()).is_string()) {
            out.code = in["rank"].get<std::string>() + in["suit"].get<std::string>();
            return true;
        }
        // Only the reason is given; the path is put in front by the reader, as in "$.cards[1]:
        // expected a card code".
        error = "expected a card code";
        return false;
    }
};

namespace {

struct Hand {
    std::vector<CardCode> cards;
    CARDROOM_JSON(Hand, CARDROOM_FIELD(cards))
};

} // namespace

TEST(Json, WritesFieldsInDeclaredOrderUnderTheirKeysWithNullsForUnsetValues) {
    Body body;
    body.event = 7;
    body.roomId = "r1";
    body.userId = 9007199254740993LL; // beyond a double's exact integers
    body.timeout = 0.1f;
    body.trump = Suit::Hearts;
    body.level = 3;
    body.prizes = {{"gold", 300}, {"xp", 50}};
    body.storeId = "pack_1";
    body.endsAt = *json::DateTimeOffset::ParseIso8601("2026-12-22T23:50:02.5+03:00");
    // 0.1f is written in its short form, not as 0.100000001. The unset name gives null while the
    // unset main is written with its defaults, and the fraction .5 is padded to seven digits.
    EXPECT_EQ(
        json::Dump(body),
        R"({"event":7,"roomId":"r1","userId":9007199254740993,"timeout":0.1,"bot":false,"trump":2,)"
        R"("name":null,"level":3,"prizes":[{"type":"gold","amount":300},{"type":"xp","amount":50}],)"
        R"("main":{"type":"gold","amount":0},"productId":"pack_1","endsAt":"2026-12-22T23:50:02.5000000+03:00"})");
}

TEST(Json, ReadsTolerantlyIgnoringUnknownKeysAndLeavingAbsentOnesAtZero) {
    // "extra", with all that is nested in it, and "bonus" match no field and are skipped.
    // 4294967296 is 2^32, one more than 32 bits can hold. A null leaves an optional empty and a
    // record at its defaults.
    auto result = json::Parse<Body>(
        R"({"event":5,"extra":{"deep":[1,2]},"userId":4294967296,"name":null,"level":null,"trump":3,)"
        R"("prizes":[{"type":"silver","amount":20,"bonus":true},null],"productId":"p","main":null})");
    ASSERT_TRUE(result) << result.error();
    const Body& body = result.value();
    EXPECT_EQ(body.event, 5);
    EXPECT_EQ(body.userId, 4294967296LL);
    EXPECT_EQ(body.roomId, "");
    EXPECT_FALSE(body.name.has_value());
    EXPECT_FALSE(body.level.has_value());
    EXPECT_EQ(body.trump, Suit::Spades);
    ASSERT_EQ(body.prizes.size(), 2u);
    EXPECT_EQ(body.prizes[0].type, "silver");
    EXPECT_EQ(body.prizes[1].type, "gold"); // a null element is a record at its defaults
    EXPECT_EQ(body.main.amount, 0);
    EXPECT_EQ(body.storeId, "p");
}

TEST(Json, WrongTypeOrBadTextIsAFailureOfTheBodyNeverACrash) {
    struct Case {
        const char* text;
        const char* error;
    };
    // An error about a value starts with the path to it, "$" being the root, and reaches into
    // arrays as in "$.prizes[0].amount"; text that does not parse at all has no path. The edges:
    // 2147483648 is one above the largest 32-bit int, 1e300 is beyond float, and 30 February does
    // not exist.
    const std::vector<Case> cases = {
        {R"({"event":"7"})", "$.event: expected an integer, got string"},
        {R"({"event":2147483648})", "$.event: integer out of range"},
        {R"({"event":1.5})", "$.event: expected an integer, got number"},
        {R"({"bot":1})", "$.bot: expected a boolean, got number"},
        {R"({"prizes":{"type":"gold"}})", "$.prizes: expected an array, got object"},
        {R"({"prizes":[{"amount":"many"}]})", "$.prizes[0].amount: expected an integer, got string"},
        {R"({"name":5})", "$.name: expected a string, got number"},
        {R"({"timeout":1e300})", "$.timeout: number out of range"},
        {R"({"endsAt":"2026-02-30T10:00:00+00:00"})", "$.endsAt: expected an ISO 8601 date-time with offset"},
        {R"({"endsAt":"2026-12-22T10:00:00"})", "$.endsAt: expected an ISO 8601 date-time with offset"},
        {R"([1,2])", "$: expected an object, got array"},
        {R"({"event":7)", "malformed JSON text"},
        {"", "malformed JSON text"},
    };
    for (const auto& c : cases) {
        auto result = json::Parse<Body>(c.text);
        EXPECT_FALSE(result) << c.text;
        EXPECT_EQ(result.error(), c.error) << c.text;
    }
}

TEST(Json, TextNestedDeeperThanTheLimitIsAFailureNotAStackOverflow) {
    // Puts depth opening brackets before the inner text and as many closing ones after it:
    // nested(2) gives "[[]]".
    auto nested = [](std::size_t depth, std::string_view inner = "") {
        return std::string(depth, '[') + std::string(inner) + std::string(depth, ']');
    };
    // Half a million levels fit in one frame of the transport; copying or writing such a value recurses once
    // per level.
    auto deep = json::Parse<json::Value>(nested(500'000));
    ASSERT_FALSE(deep);
    EXPECT_EQ(deep.error(), "JSON nested deeper than " + std::to_string(json::MaxNestingDepth) + " levels");
    // The object around the arrays adds one level, so this is the limit plus one and fails, while
    // exactly the limit passes below.
    EXPECT_FALSE(json::ParseText(R"({"a":)" + nested(json::MaxNestingDepth) + "}"));

    EXPECT_TRUE(json::Parse<json::Value>(nested(json::MaxNestingDepth)));
    // Brackets inside strings are text, escaped quotes included.
    auto quoted = R"({"text":")" + std::string(100'000, '[') + R"(\"{{{"})";
    auto parsed = json::Parse<json::Value>(quoted);
    ASSERT_TRUE(parsed) << parsed.error();
    // 100,000 brackets, one unescaped quote and three braces make 100,004 characters.
    EXPECT_EQ(parsed.value()["text"].get<std::string>().size(), 100'004u);
}

TEST(Json, CustomReadingConverterDecidesItsOwnFailures) {
    auto hand = json::Parse<Hand>(R"({"cards":["6H",{"rank":"A","suit":"S"}]})");
    ASSERT_TRUE(hand) << hand.error();
    ASSERT_EQ(hand->cards.size(), 2u);
    // The object form joins rank and suit, "A" + "S", into the same shape as the plain string
    // form.
    EXPECT_EQ(hand->cards[1].code, "AS");
    auto bad = json::Parse<Hand>(R"({"cards":["6H",7]})");
    EXPECT_FALSE(bad);
    EXPECT_EQ(bad.error(), "$.cards[1]: expected a card code");
}

TEST(Json, TextStaysUtf8BothWays) {
    Prize prize{"Золото ♠", 1};
    const std::string text = json::Dump(prize);
    EXPECT_EQ(text, "{\"type\":\"Золото ♠\",\"amount\":1}");
    auto back = json::Parse<Prize>(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->type, "Золото ♠");
    // Invalid UTF-8 in a value is replaced when written, not thrown on.
    Prize broken{std::string("a\xff") + "b", 0};
    // The byte FF becomes U+FFFD, which is EF BF BD in UTF-8. The literal is split before "b"
    // because b is a hex digit and would otherwise be read as part of the escape before it.
    EXPECT_EQ(json::Dump(broken), "{\"type\":\"a\xEF\xBF\xBD"
                                  "b\",\"amount\":0}");
    // A field that holds a raw JSON value gets the same replacement as a string member.
    struct Raw {
        json::Value payload;
        CARDROOM_JSON(Raw, CARDROOM_FIELD(payload))
    } raw{json::Value(std::string("\xff"))};
    EXPECT_EQ(json::Dump(raw), "{\"payload\":\"\xEF\xBF\xBD\"}");
}

TEST(Json, DateTimesKeepTheirOffset) {
    struct Case {
        const char* text;
        const char* written;
    };
    // Output has seven fraction digits and a numeric offset, so "Z" comes back as +00:00. The last
    // case reads 1969 on its local clock but is 05:29:59.5 UTC on 1 January 1970, so writing it
    // back means crossing the epoch.
    for (auto [text, written] : {Case{"2026-12-22T23:50:02+03:00", "2026-12-22T23:50:02.0000000+03:00"},
                                 Case{"2024-02-29T00:00:00.1234567Z", "2024-02-29T00:00:00.1234567+00:00"},
                                 Case{"1969-12-31T23:59:59.5-05:30", "1969-12-31T23:59:59.5000000-05:30"}}) {
        auto parsed = json::DateTimeOffset::ParseIso8601(text);
        ASSERT_TRUE(parsed) << text;
        EXPECT_EQ(parsed->ToIso8601(), written);
        EXPECT_EQ(json::DateTimeOffset::ParseIso8601(parsed->ToIso8601()), parsed);
    }
    auto a = json::DateTimeOffset::ParseIso8601("2026-12-22T23:00:00+03:00");
    auto b = json::DateTimeOffset::ParseIso8601("2026-12-22T20:00:00Z");
    // 23:00 at +03:00 and 20:00 UTC are one instant, so the times are equal although the offsets
    // differ.
    EXPECT_EQ(a->time, b->time);
}
