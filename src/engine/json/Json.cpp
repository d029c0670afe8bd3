/*
 * Holds the non-template part of the JSON layer: text output, guarded parsing and ISO 8601
 * date-times. Text to be parsed is first scanned for nesting depth and only then given to the
 * parser, with failures returned as values. Date-times are kept as a UTC moment plus an offset:
 * writing adds the offset to get local time, reading subtracts it again. Both directions go
 * through a pair of day-count functions that are each other's inverse.
 */
#include "engine/json/Json.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace cardroom::engine::json {

namespace detail {

std::string TypeName(const Value& value) {
    return value.type_name();
}

// Widening 0.1f directly gives 0.10000000149011612. Going through the shortest text that reads
// back as the same float, "0.1", gives the double 0.1, which prints as short. Infinities and NaN
// skip this and are passed on.
double ShortestFloat(float value) {
    if (!std::isfinite(value)) {
        return static_cast<double>(value);
    }
    char buffer[64];
    // to_chars writes no terminator, and strtod needs one, hence the zero stored at the end
    // pointer.
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    *result.ptr = '\0';
    return std::strtod(buffer, nullptr);
}

std::string DumpValue(const Value& value) {
    return value.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
}

} // namespace detail

std::string DumpText(const Ordered& value) {
    return value.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
}

// Counts open brackets of either kind without pairing them and stops at the first one too deep:
// "[[1]]" with a limit of 1 returns true at the second bracket.
bool NestsDeeperThan(std::string_view text, std::size_t maxDepth) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Skips the character after a backslash, so an escaped quote does not end the
                // string.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) {
                return true;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            // The depth is unsigned; the guard above keeps a stray closing bracket from wrapping
            // it round to a huge value.
            --depth;
        }
    }
    return false;
}

std::optional<Value> ParseText(std::string_view text, std::string* error) {
    // Has to come before the parse, so that text nested too deeply is never built into a value.
    if (NestsDeeperThan(text, MaxNestingDepth)) {
        if (error) {
            *error = "JSON nested deeper than " + std::to_string(MaxNestingDepth) + " levels";
        }
        return std::nullopt;
    }
    // The last argument turns exceptions off; malformed text then yields a discarded value, tested
    // next.
    auto value = Value::parse(text.begin(), text.end(), nullptr, false);
    if (value.is_discarded()) {
        if (error) {
            *error = "malformed JSON text";
        }
        return std::nullopt;
    }
    return value;
}

DateTimeOffset DateTimeOffset::Now() {
    DateTimeOffset now;
    now.time = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now.time);
    std::tm local{};
    localtime_r(&t, &local);
    // tm_gmtoff is in seconds east of UTC, daylight saving included: 10800 becomes 180 minutes.
    now.offset = std::chrono::minutes(local.tm_gmtoff / 60);
    return now;
}

namespace {

// Days from 1970-01-01 for a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the very end.
    y -= m <= 2;
    // Rounds down for negative years as well. For 1970-01-01 the year is 1969, era 4, year of era
    // 369, day of year 306 and day of era 135080; 4 * 146097 + 135080 - 719468 = 0.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Undoes DaysFromCivil. Day 0 becomes 719468: era 4, day of era 135080, year 369, day of year 306,
// month index 10. That is January 1 of March-based year 1969, and the last line moves it to 1970.
void CivilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

// Takes exactly `count` digits, with no sign or blank. The position moves only on success, but
// `out` may be overwritten on failure.
bool ReadDigits(std::string_view text, std::size_t& pos, std::size_t count, int& out) {
    if (pos + count > text.size()) {
        return false;
    }
    out = 0;
    for (std::size_t i = 0; i < count; ++i) {
        char c = text[pos + i];
        if (c < '0' || c > '9') {
            return false;
        }
        out = out * 10 + (c - '0');
    }
    pos += count;
    return true;
}

// The month must already be within 1 to 12, as it indexes the table. 2000 is a leap year, 1900 is
// not.
int DaysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// Consumes the character only if it matches, so callers can try alternatives one after another.
bool Expect(std::string_view text, std::size_t& pos, char c) {
    if (pos < text.size() && text[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

} // namespace

std::string DateTimeOffset::ToIso8601() const {
    using namespace std::chrono;
    auto local = time + offset;
    auto ticks = duration_cast<nanoseconds>(local.time_since_epoch()).count() / 100; // 100 ns units
    std::int64_t days = ticks / 864000000000LL;
    std::int64_t rest = ticks % 864000000000LL;
    // Division rounds towards zero, so moments before 1970 need a borrow. One tick before the
    // epoch gives day 0, rest -1, corrected to day -1 and 23:59:59.9999999.
    if (rest < 0) {
        rest += 864000000000LL;
        --days;
    }
    std::int64_t y;
    unsigned m, d;
    CivilFromDays(days, y, m, d);
    auto seconds = rest / 10000000;
    auto fraction = rest % 10000000;
    auto minutesOffset = offset.count();
    char sign = minutesOffset < 0 ? '-' : '+';
    // The sign is printed apart from the digits: -210 minutes becomes "-03:30", where a negative
    // remainder would put a second minus into the minutes.
    auto absOffset = minutesOffset < 0 ? -minutesOffset : minutesOffset;
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%04lld-%02u-%02uT%02lld:%02lld:%02lld.%07lld%c%02lld:%02lld",
                  static_cast<long long>(y), m, d, static_cast<long long>(seconds / 3600),
                  static_cast<long long>((seconds / 60) % 60), static_cast<long long>(seconds % 60),
                  static_cast<long long>(fraction), sign, static_cast<long long>(absOffset / 60),
                  static_cast<long long>(absOffset % 60));
    return buffer;
}

std::optional<DateTimeOffset> DateTimeOffset::ParseIso8601(std::string_view text) {
    std::size_t pos = 0;
    int year, month, day, hour, minute, second;
    if (!ReadDigits(text, pos, 4, year) || !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, month) ||
        !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, day) ||
        !(Expect(text, pos, 'T') || Expect(text, pos, ' ')) || !ReadDigits(text, pos, 2, hour) ||
        !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, minute) || !Expect(text, pos, ':') ||
        !ReadDigits(text, pos, 2, second)) {
        return std::nullopt;
    }
    // The month is checked before DaysInMonth uses it. Second 60, a leap second, is accepted and
    // rolls over into the next minute.
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 || minute > 59 ||
        second > 60) {
        return std::nullopt;
    }
    std::int64_t ticks = 0; // 100 ns units of the fraction
    if (Expect(text, pos, '.')) {
        int digits = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            // Digits past the seventh are read but dropped, and shorter fractions are padded
            // below: ".5" becomes 5000000 ticks, ".123456789" becomes 1234567.
            if (digits < 7) {
                ticks = ticks * 10 + (text[pos] - '0');
            }
            ++digits;
            ++pos;
        }
        if (digits == 0) {
            return std::nullopt;
        }
        for (int i = digits; i < 7; ++i) {
            ticks *= 10;
        }
    }
    int offsetMinutes = 0;
    if (Expect(text, pos, 'Z')) {
        offsetMinutes = 0;
    } else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        int sign = text[pos] == '-' ? -1 : 1;
        ++pos;
        int oh, om;
        if (!ReadDigits(text, pos, 2, oh) || !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, om) ||
            oh > 14 || om > 59) {
            return std::nullopt;
        }
        offsetMinutes = sign * (oh * 60 + om);
    } else {
        // An offset is required; a time without one does not name a definite moment.
        return std::nullopt;
    }
    // Anything left after the offset makes the whole text invalid.
    if (pos != text.size()) {
        return std::nullopt;
    }
    using namespace std::chrono;
    std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    auto localSeconds = days * 86400 + hour * 3600 + minute * 60 + second;
    // The clock counts nanoseconds in 64 bits (the years 1678 to 2262); a moment outside them is refused
    // rather than overflowed.
    const auto limit = duration_cast<seconds>(system_clock::duration::max()).count() - 2 * 86400;
    // The two days held back in the limit leave room for the offset and fraction applied below.
    if (localSeconds > limit || localSeconds < -limit) {
        return std::nullopt;
    }
    DateTimeOffset result;
    result.offset = minutes(offsetMinutes);
    // Local time minus offset is UTC: 23:50:02+03:00 is stored as 20:50:02, with the offset kept
    // beside it for ToIso8601.
    result.time = system_clock::time_point(duration_cast<system_clock::duration>(
        seconds(localSeconds) - minutes(offsetMinutes) + nanoseconds(ticks * 100)));
    return result;
}

} // namespace cardroom::engine::json
