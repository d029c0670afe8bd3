#pragma once

#include "engine/json/Json.h"
#include "session/SignInType.h"
#include "session/SignedInEventArgs.h"

#include <chrono>
#include <optional>
#include <string>

namespace cardroom::session {

// The moment of the last successful sign-in. Empty is the minimum date-time, written as
// "0001-01-01T00:00:00.0000000+00:00" (earlier than any moment the clock holds).
struct SignInDate {
    static constexpr const char* MINIMUM_TEXT = "0001-01-01T00:00:00.0000000+00:00";

    std::optional<engine::json::DateTimeOffset> moment;

    bool IsMinimum() const { return !moment.has_value(); }
    // Whole and part days from this moment to `now`; the minimum is infinitely long ago.
    double DaysUntil(const engine::json::DateTimeOffset& now) const;
    bool operator==(const SignInDate&) const = default;
};

// The record of "SignInData.json": the last successful sign-in on this device. A new record has not signed
// in, kind Editor, no strings and the minimum date.
struct SignInData {
    bool isSignedIn = false;
    SignInType signInType = SignInType::Editor;
    std::optional<std::string> accessToken;
    std::optional<std::string> userId;
    // Local time, ISO 8601 with offset.
    SignInDate date;
    std::optional<std::string> name;
    std::optional<std::string> imageUrl;

    // `name` becomes Username; absent strings become "".
    SignedInEventArgs ToSignedInEventArgs() const;

    bool operator==(const SignInData&) const = default;

    CARDROOM_JSON(SignInData, CARDROOM_FIELD(isSignedIn), CARDROOM_FIELD(signInType),
                  CARDROOM_FIELD(accessToken), CARDROOM_FIELD(userId), CARDROOM_FIELD(date),
                  CARDROOM_FIELD(name), CARDROOM_FIELD(imageUrl))
};

} // namespace cardroom::session

namespace cardroom::engine::json {

template <> struct JsonConverter<session::SignInDate> {
    static bool Read(const Value& in, session::SignInDate& out, std::string& error);
    static void Write(Ordered& out, const session::SignInDate& value);
};

} // namespace cardroom::engine::json
