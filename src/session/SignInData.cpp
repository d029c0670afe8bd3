/*
 * Gives the stored sign-in record the forms its users need: a name for the kind, an age in days
 * and event arguments without optionals. The JSON converter maps an empty moment to the minimum
 * date-time text and back. A record that has never signed in therefore survives being written and
 * read.
 */
#include "session/SignInData.h"

#include <limits>
#include <string_view>

namespace cardroom::session {

const char* SignInTypeName(SignInType type) {
    switch (type) {
    case SignInType::Editor:
        return "Editor";
    case SignInType::Facebook:
        return "Facebook";
    case SignInType::Apple:
        return "Apple";
    case SignInType::Google:
        return "Google";
    }
    return "Unknown";
}

double SignInDate::DaysUntil(const engine::json::DateTimeOffset& now) const {
    if (!moment) {
        // Infinity is below no limit, so an age check such as `DaysUntil(now) < limit` fails
        // without a special case.
        return std::numeric_limits<double>::infinity();
    }
    // The ratio is the 86400 seconds of a day: 36 hours give 1.5, and a `now` before the moment
    // gives a negative result.
    const std::chrono::duration<double, std::ratio<86400>> days = now.time - moment->time;
    return days.count();
}

SignedInEventArgs SignInData::ToSignedInEventArgs() const {
    SignedInEventArgs args;
    args.SignInType = signInType;
    args.AccessToken = accessToken.value_or("");
    args.Username = name.value_or("");
    args.UserId = userId.value_or("");
    args.ImageUrl = imageUrl.value_or("");
    return args;
}

} // namespace cardroom::session

namespace cardroom::engine::json {

bool JsonConverter<session::SignInDate>::Read(const Value& in, session::SignInDate& out, std::string& error) {
    if (!in.is_string()) {
        error = "expected an ISO 8601 date-time with offset, got " + detail::TypeName(in);
        return false;
    }
    // Only the first 19 characters decide on the minimum; a shorter text is compared whole and
    // goes on to the parser.
    const std::string& text = in.get_ref<const std::string&>();
    // The minimum date-time, with any fraction and offset.
    if (std::string_view(text).substr(0, 19) == "0001-01-01T00:00:00") {
        out.moment.reset();
        return true;
    }
    auto parsed = DateTimeOffset::ParseIso8601(text);
    if (!parsed) {
        error = "expected an ISO 8601 date-time with offset";
        return false;
    }
    out.moment = *parsed;
    return true;
}

void JsonConverter<session::SignInDate>::Write(Ordered& out, const session::SignInDate& value) {
    out = value.moment ? value.moment->ToIso8601() : std::string(session::SignInDate::MINIMUM_TEXT);
}

} // namespace cardroom::engine::json
