#pragma once

// The JSON layer: plain records whose public fields are written in declared order under their field names (or
// a given key) and read tolerantly (unknown keys ignored, absent or null keys leave the zero value). A value
// of the wrong JSON type fails the whole decode with a message naming its path; nothing throws.
//
//   struct LoginBody {
//       std::string uid;
//       std::optional<std::string> name;
//       std::string storeId;
//       CARDROOM_JSON(LoginBody, CARDROOM_FIELD(uid), CARDROOM_FIELD(name), CARDROOM_FIELD_KEY(storeId,
//       "productId"))
//   };
//
// Supported field types: bool, integers (range-checked), float, double, std::string, enums (as integers),
// std::optional<T> (empty written as null), std::vector<T>, std::map<std::string, T>, nested records,
// nlohmann::json (kept as it is), DateTimeOffset (ISO 8601 with offset), and any type with a JsonConverter.

#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace cardroom::engine::json {

using Value = nlohmann::json;
using Ordered = nlohmann::ordered_json;

// The outcome of a decode: a value or the reason it failed.
template <class T> class Result {
public:
    static Result Ok(T value) {
        Result r;
        r._value = std::move(value);
        return r;
    }
    static Result Fail(std::string error) {
        Result r;
        r._error = std::move(error);
        return r;
    }
    bool ok() const { return _value.has_value(); }
    explicit operator bool() const { return ok(); }
    const T& value() const& { return *_value; }
    T& value() & { return *_value; }
    T&& value() && { return std::move(*_value); }
    const T* operator->() const { return &*_value; }
    const std::string& error() const { return _error; }

private:
    std::optional<T> _value;
    std::string _error;
};

// A moment with the UTC offset it was written with, e.g. "2026-12-22T23:50:02.0000000+03:00".
struct DateTimeOffset {
    std::chrono::system_clock::time_point time{};
    std::chrono::minutes offset{0};

    static DateTimeOffset Now();
    std::string ToIso8601() const;
    static std::optional<DateTimeOffset> ParseIso8601(std::string_view text);
    bool operator==(const DateTimeOffset& other) const = default;
};

// Specialise for a custom reading converter (and, if wanted, a writing one); either may be left out:
//   template <> struct JsonConverter<Foo> {
//       static bool Read(const Value& in, Foo& out, std::string& error); // false + error: the decode fails
//       static void Write(Ordered& out, const Foo& value);
//   };
template <class T> struct JsonConverter;

template <class Class, class Member> struct Field {
    const char* key;
    Member Class::*member;
};

template <class Class, class Member>
constexpr Field<Class, Member> MakeField(const char* key, Member Class::*member) {
    return {key, member};
}

#define CARDROOM_JSON(Type, ...)                                                                             \
    using JsonSelf = Type;                                                                                   \
    static auto JsonFields() {                                                                               \
        return std::make_tuple(__VA_ARGS__);                                                                 \
    }
#define CARDROOM_FIELD(member) ::cardroom::engine::json::MakeField(#member, &JsonSelf::member)
#define CARDROOM_FIELD_KEY(member, key) ::cardroom::engine::json::MakeField(key, &JsonSelf::member)

namespace detail {

template <class T>
concept Record = requires {
    T::JsonFields();
};
// A converter may define Read, Write or both; what it leaves out is done the ordinary way.
template <class T>
concept ReadConverted = requires(const Value& in, T& value, std::string& error) {
    { JsonConverter<T>::Read(in, value, error) } -> std::same_as<bool>;
};
template <class T>
concept WriteConverted = requires(Ordered& out, const T& value) {
    JsonConverter<T>::Write(out, value);
};
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsStringMap : std::false_type {};
template <class T, class C, class A> struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};

std::string TypeName(const Value& value);
double ShortestFloat(float value);
// Compact text of a value; invalid UTF-8 in its strings is replaced rather than thrown on.
std::string DumpValue(const Value& value);

template <class T> void WriteValue(Ordered& out, const T& value);
template <class T> bool ReadValue(const Value& in, T& out, std::string& error, const std::string& path);

template <class T> void WriteRecord(Ordered& out, const T& record) {
    out = Ordered::object();
    std::apply([&](const auto&... field) { (WriteValue(out[field.key], record.*(field.member)), ...); },
               T::JsonFields());
}

template <class T> bool ReadRecord(const Value& in, T& out, std::string& error, const std::string& path) {
    if (!in.is_object()) {
        error = path + ": expected an object, got " + TypeName(in);
        return false;
    }
    bool ok = true;
    std::apply(
        [&](const auto&... field) {
            ((ok = ok &&
                   [&] {
                       auto it = in.find(field.key);
                       if (it == in.end() || it->is_null()) {
                           return true;
                       }
                       return ReadValue(*it, out.*(field.member), error, path + "." + field.key);
                   }()),
             ...);
        },
        T::JsonFields());
    return ok;
}

template <class T> void WriteValue(Ordered& out, const T& value) {
    if constexpr (WriteConverted<T>) {
        JsonConverter<T>::Write(out, value);
    } else if constexpr (Record<T>) {
        WriteRecord(out, value);
    } else if constexpr (IsOptional<T>::value) {
        if (value) {
            WriteValue(out, *value);
        } else {
            out = nullptr;
        }
    } else if constexpr (IsVector<T>::value) {
        out = Ordered::array();
        for (const auto& item : value) {
            Ordered element;
            WriteValue(element, item);
            out.push_back(std::move(element));
        }
    } else if constexpr (IsStringMap<T>::value) {
        out = Ordered::object();
        for (const auto& [key, item] : value) {
            WriteValue(out[key], item);
        }
    } else if constexpr (std::is_same_v<T, Value>) {
        out = Ordered::parse(DumpValue(value));
    } else if constexpr (std::is_same_v<T, Ordered>) {
        out = value;
    } else if constexpr (std::is_same_v<T, DateTimeOffset>) {
        out = value.ToIso8601();
    } else if constexpr (std::is_enum_v<T>) {
        out = static_cast<std::underlying_type_t<T>>(value);
    } else if constexpr (std::is_same_v<T, float>) {
        out = ShortestFloat(value);
    } else {
        out = value;
    }
}

template <class Int>
bool ReadInteger(const Value& in, Int& out, std::string& error, const std::string& path) {
    long double number;
    if (in.is_number_unsigned()) {
        number = static_cast<long double>(in.get<std::uint64_t>());
    } else if (in.is_number_integer()) {
        number = static_cast<long double>(in.get<std::int64_t>());
    } else if (in.is_number_float() && std::isfinite(in.get<double>()) &&
               std::floor(in.get<double>()) == in.get<double>()) {
        number = static_cast<long double>(in.get<double>());
    } else {
        error = path + ": expected an integer, got " + TypeName(in);
        return false;
    }
    if (number < static_cast<long double>(std::numeric_limits<Int>::min()) ||
        number > static_cast<long double>(std::numeric_limits<Int>::max())) {
        error = path + ": integer out of range";
        return false;
    }
    if (in.is_number_unsigned()) {
        out = static_cast<Int>(in.get<std::uint64_t>());
    } else if (in.is_number_integer()) {
        out = static_cast<Int>(in.get<std::int64_t>());
    } else {
        out = static_cast<Int>(number);
    }
    return true;
}

template <class T> bool ReadValue(const Value& in, T& out, std::string& error, const std::string& path) {
    if constexpr (ReadConverted<T>) {
        if (!JsonConverter<T>::Read(in, out, error)) {
            if (error.empty()) {
                error = "invalid value";
            }
            error = path + ": " + error;
            return false;
        }
        return true;
    } else if constexpr (Record<T>) {
        if (in.is_null()) {
            return true;
        }
        return ReadRecord(in, out, error, path);
    } else if constexpr (IsOptional<T>::value) {
        if (in.is_null()) {
            out.reset();
            return true;
        }
        typename T::value_type inner{};
        if (!ReadValue(in, inner, error, path)) {
            return false;
        }
        out = std::move(inner);
        return true;
    } else if constexpr (IsVector<T>::value) {
        if (!in.is_array()) {
            error = path + ": expected an array, got " + TypeName(in);
            return false;
        }
        T items;
        items.reserve(in.size());
        for (std::size_t i = 0; i < in.size(); ++i) {
            typename T::value_type item{};
            if (!in[i].is_null() && !ReadValue(in[i], item, error, path + "[" + std::to_string(i) + "]")) {
                return false;
            }
            items.push_back(std::move(item));
        }
        out = std::move(items);
        return true;
    } else if constexpr (IsStringMap<T>::value) {
        if (!in.is_object()) {
            error = path + ": expected an object, got " + TypeName(in);
            return false;
        }
        T items;
        for (auto it = in.begin(); it != in.end(); ++it) {
            typename T::mapped_type item{};
            if (!it->is_null() && !ReadValue(*it, item, error, path + "." + it.key())) {
                return false;
            }
            items.emplace(it.key(), std::move(item));
        }
        out = std::move(items);
        return true;
    } else if constexpr (std::is_same_v<T, Value>) {
        out = in;
        return true;
    } else if constexpr (std::is_same_v<T, Ordered>) {
        out = Ordered::parse(DumpValue(in));
        return true;
    } else if constexpr (std::is_same_v<T, DateTimeOffset>) {
        if (in.is_string()) {
            if (auto parsed = DateTimeOffset::ParseIso8601(in.get_ref<const std::string&>())) {
                out = *parsed;
                return true;
            }
        }
        error = path + ": expected an ISO 8601 date-time with offset";
        return false;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!in.is_boolean()) {
            error = path + ": expected a boolean, got " + TypeName(in);
            return false;
        }
        out = in.get<bool>();
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        if (!ReadInteger(in, raw, error, path)) {
            return false;
        }
        out = static_cast<T>(raw);
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        return ReadInteger(in, out, error, path);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!in.is_number()) {
            error = path + ": expected a number, got " + TypeName(in);
            return false;
        }
        double number = in.get<double>();
        if (std::isfinite(number) && std::abs(number) > static_cast<double>(std::numeric_limits<T>::max())) {
            error = path + ": number out of range";
            return false;
        }
        out = static_cast<T>(number);
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!in.is_string()) {
            error = path + ": expected a string, got " + TypeName(in);
            return false;
        }
        out = in.get<std::string>();
        return true;
    } else {
        static_assert(sizeof(T) == 0, "no JSON mapping for this type: add CARDROOM_JSON or a JsonConverter");
    }
}

} // namespace detail

// The value as JSON, keys in declared order.
template <class T> Ordered ToJson(const T& value) {
    Ordered out;
    detail::WriteValue(out, value);
    return out;
}

// Compact UTF-8 text; invalid UTF-8 in a string is replaced rather than thrown on.
std::string DumpText(const Ordered& value);

template <class T> std::string Dump(const T& value) {
    return DumpText(ToJson(value));
}

template <class T> Result<T> FromJson(const Value& value) {
    T out{};
    std::string error;
    if (!detail::ReadValue(value, out, error, "$")) {
        return Result<T>::Fail(error);
    }
    return Result<T>::Ok(std::move(out));
}

// The deepest nesting of arrays and objects that text from outside may have. Values are copied and written
// recursively, one call per level, so a frame of a few hundred thousand brackets would overflow the stack of
// the thread that reads it; no message of the game comes near this depth.
inline constexpr std::size_t MaxNestingDepth = 256;

// Whether arrays and objects in `text` nest deeper than `maxDepth` (brackets inside strings do not count).
// Looks at the text only; it need not be valid JSON.
bool NestsDeeperThan(std::string_view text, std::size_t maxDepth);

// Parses text without exceptions; malformed text, or text nested deeper than MaxNestingDepth, is a failure
// with a reason.
std::optional<Value> ParseText(std::string_view text, std::string* error = nullptr);

template <class T> Result<T> Parse(std::string_view text) {
    std::string error;
    auto value = ParseText(text, &error);
    if (!value) {
        return Result<T>::Fail(error);
    }
    return FromJson<T>(*value);
}

} // namespace cardroom::engine::json
