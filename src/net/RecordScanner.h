#pragma once

#include "engine/json/Json.h"
#include "net/JsonScanner.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace cardroom::net {

// Reads records straight from the text under a JsonScanner (the frame converter's one pass over a
// publication), by the JSON layer's rules: unknown keys ignored (their values still checked), absent or null
// keys leave the zero value, the last of duplicated keys wins, integers whole and in range, a value of the
// wrong type fails the whole record. A reading that succeeds is the one the JSON layer gives; one that fails
// (a malformed record, or text the scanner is not sure of) says nothing, and the caller asks the JSON layer.
//
// The record read into may hold an earlier reading: every field is written, absent ones set to their zero
// value, while strings and vectors keep their capacity (a reused body reads without allocating).
class RecordScanner {
public:
    // The members after the first of an object whose "{" and first member were read: "," member ... "}".
    // `onMember()` reads one member, key and value, from the scanner.
    template <class OnMember> static bool ReadMembers(JsonScanner& in, OnMember&& onMember) {
        for (;;) {
            const char c = in.Peek();
            in.Advance();
            if (c == '}') {
                return true;
            }
            if (c != ',' || !onMember()) {
                return false;
            }
        }
    }

    // A whole object of `depth` (its nesting; a frame's root object is 1), each member to `onMember()`.
    template <class OnMember>
    static bool ReadObject(JsonScanner& in, std::size_t depth, OnMember&& onMember) {
        if (depth > engine::json::MaxNestingDepth || !in.Consume('{')) {
            return false;
        }
        if (in.Peek() == '}') {
            in.Advance();
            return true;
        }
        return onMember() && ReadMembers(in, onMember);
    }

    // The same with each member's key read first and handed to `onMember(key)`.
    template <class OnMember>
    static bool ReadObjectByKey(JsonScanner& in, std::size_t depth, OnMember&& onMember) {
        return ReadObject(in, depth, [&] {
            std::string_view key;
            return in.Key(key) && onMember(key);
        });
    }
    template <class OnMember> static bool ReadMembersByKey(JsonScanner& in, OnMember&& onMember) {
        return ReadMembers(in, [&] {
            std::string_view key;
            return in.Key(key) && onMember(key);
        });
    }

private:
    template <class T> static constexpr std::size_t FieldCount() {
        return std::tuple_size_v<std::decay_t<decltype(T::JsonFields())>>;
    }

    // The record's keys, measured once per type.
    template <class T> static const std::array<std::string_view, FieldCount<T>()>& KeysOf() {
        static const auto keys = std::apply(
            [](const auto&... field) {
                return std::array<std::string_view, FieldCount<T>()>{std::string_view(field.key)...};
            },
            T::JsonFields());
        return keys;
    }

    // A record as its type makes it: the value an absent or null key leaves (the JSON layer reads into a new
    // record). Assigned from, it keeps the capacity of the strings and vectors assigned to.
    template <class T> static const T& Defaults() {
        static const T defaults{};
        return defaults;
    }

    // The same keys as patterns to compare in the text.
    template <class T> static const std::array<JsonScanner::KeyPattern, FieldCount<T>()>& PatternsOf() {
        static const auto patterns = std::apply(
            [](const auto&... field) {
                return std::array<JsonScanner::KeyPattern, FieldCount<T>()>{
                    JsonScanner::PatternOf(field.key)...};
            },
            T::JsonFields());
        return patterns;
    }

public:
    // The members of one record of `depth` as they come, into `out`; Finish sets the fields no member named.
    template <class T> class Fields {
    public:
        Fields(JsonScanner& in, T& out, std::size_t depth) : _in(in), _out(out), _depth(depth) {}

        // The member `key` counts as read already.
        void MarkRead(std::size_t index) {
            _seen[index] = true;
            _next = index + 1 < Count ? index + 1 : 0;
        }

        bool operator()() {
            // Keys usually come in the record's order: the one after the key found last is tried first, as
            // it stands in the text.
            if (_in.MatchKey(PatternsOf<T>()[_next])) {
                const std::size_t i = _next;
                MarkRead(i);
                return ReadFieldAt(_in, _out, i, _depth + 1);
            }
            std::string_view key;
            if (!_in.Key(key)) {
                return false;
            }
            const auto& keys = KeysOf<T>();
            for (std::size_t n = 0; n < Count; ++n) {
                const std::size_t i = _next + n < Count ? _next + n : _next + n - Count;
                if (key.size() == keys[i].size() &&
                    std::memcmp(key.data(), keys[i].data(), key.size()) == 0) {
                    MarkRead(i);
                    return ReadFieldAt(_in, _out, i, _depth + 1);
                }
            }
            return _in.Skip(_depth + 1);
        }

        void Finish() {
            std::size_t i = 0;
            std::apply(
                [&](const auto&... field) {
                    ((_seen[i++] ? void() : void(_out.*(field.member) = Defaults<T>().*(field.member))), ...);
                },
                T::JsonFields());
        }

    private:
        static constexpr std::size_t Count = std::tuple_size_v<std::decay_t<decltype(T::JsonFields())>>;
        JsonScanner& _in;
        T& _out;
        std::size_t _depth;
        std::array<bool, Count> _seen{};
        std::size_t _next = 0;
    };

    // The index of `key` among T's fields.
    template <class T> static std::optional<std::size_t> IndexOf(std::string_view key) {
        const auto& keys = KeysOf<T>();
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] == key) {
                return i;
            }
        }
        return std::nullopt;
    }

    // An integer of Int, written without fraction or exponent (the JSON layer's other integers, 7.0 or
    // 1e2, are refused here and read there).
    template <class Int> static bool ReadInteger(JsonScanner& in, Int& out) {
        std::int64_t value = 0;
        if (!in.Integer(value) || value < static_cast<std::int64_t>(std::numeric_limits<Int>::min()) ||
            static_cast<long double>(value) > static_cast<long double>(std::numeric_limits<Int>::max())) {
            return false;
        }
        out = static_cast<Int>(value);
        return true;
    }

private:
    // Reads the field of index I; one function per field, so that a member is dispatched through a table.
    template <class T, std::size_t I> static bool ReadFieldOf(JsonScanner& in, T& out, std::size_t depth) {
        const auto member = std::get<I>(T::JsonFields()).member;
        return ReadField(in, out.*member, depth, Defaults<T>().*member);
    }
    template <class T, std::size_t... I> static constexpr auto FieldReaders(std::index_sequence<I...>) {
        return std::array<bool (*)(JsonScanner&, T&, std::size_t), sizeof...(I)>{&ReadFieldOf<T, I>...};
    }
    template <class T>
    static bool ReadFieldAt(JsonScanner& in, T& out, std::size_t index, std::size_t depth) {
        static constexpr auto readers = FieldReaders<T>(std::make_index_sequence<FieldCount<T>()>());
        return readers[index](in, out, depth);
    }

    // Card codes and ids are short: up to 16 bytes they are compared as two words, reading past the ends
    // within the string's buffer (a string holds at least 15 characters and its NUL) and the frame's
    // padding.
    static bool SameText(const std::string& a, std::string_view b) {
        if (a.size() != b.size()) {
            return false;
        }
        if (b.size() > 16) {
            return std::memcmp(a.data(), b.data(), b.size()) == 0;
        }
        std::uint64_t x[2];
        std::uint64_t y[2];
        std::memcpy(x, a.data(), sizeof x);
        std::memcpy(y, b.data(), sizeof y);
        // The first b.size() bytes in memory order: the low bytes of each word on a little-endian machine,
        // the high ones on a big-endian one.
        const auto firstBytes = [](std::size_t bytes) -> std::uint64_t {
            if (bytes >= 8) {
                return ~std::uint64_t{0};
            }
            const std::uint64_t low = (std::uint64_t{1} << (bytes * 8)) - 1;
            return std::endian::native == std::endian::little ? low : ~(~std::uint64_t{0} >> (bytes * 8));
        };
        const std::uint64_t first = firstBytes(b.size());
        const std::uint64_t second = firstBytes(b.size() > 8 ? b.size() - 8 : 0);
        return (((x[0] ^ y[0]) & first) | ((x[1] ^ y[1]) & second)) == 0;
    }

    // A value of `depth` (its nesting, were it a container); null leaves `zero`.
    template <class T> static bool ReadField(JsonScanner& in, T& out, std::size_t depth, const T& zero) {
        if (in.Peek() == 'n') {
            if (!in.Null()) {
                return false;
            }
            out = zero;
            return true;
        }
        return ReadValue(in, out, depth);
    }

    template <class T> static bool ReadValue(JsonScanner& in, T& out, std::size_t depth) {
        using engine::json::detail::IsOptional;
        using engine::json::detail::IsVector;
        if constexpr (engine::json::detail::ReadConverted<T>) {
            static_assert(sizeof(T) == 0, "types with a JsonConverter are read by engine::json::Parse");
        } else if constexpr (engine::json::detail::Record<T>) {
            Fields<T> fields(in, out, depth);
            if (!ReadObject(in, depth, fields)) {
                return false;
            }
            fields.Finish();
            return true;
        } else if constexpr (IsOptional<T>::value) {
            if (!out) {
                out.emplace();
            }
            return ReadValue(in, *out, depth);
        } else if constexpr (IsVector<T>::value) {
            if (depth > engine::json::MaxNestingDepth || !in.Consume('[')) {
                return false;
            }
            // The items read into the ones there are, so that their strings keep their capacity.
            std::size_t count = 0;
            if (in.Peek() == ']') {
                in.Advance();
            } else {
                for (;;) {
                    if (count == out.size()) {
                        out.emplace_back();
                    }
                    if (!ReadField(in, out[count], depth + 1, Defaults<typename T::value_type>())) {
                        return false;
                    }
                    ++count;
                    const char c = in.Peek();
                    in.Advance();
                    if (c == ']') {
                        break;
                    }
                    if (c != ',') {
                        return false;
                    }
                }
            }
            out.erase(out.begin() + static_cast<std::ptrdiff_t>(count), out.end());
            return true;
        } else if constexpr (std::is_same_v<T, bool>) {
            return in.Bool(out);
        } else if constexpr (std::is_enum_v<T>) {
            std::underlying_type_t<T> raw{};
            if (!ReadInteger(in, raw)) {
                return false;
            }
            out = static_cast<T>(raw);
            return true;
        } else if constexpr (std::is_integral_v<T>) {
            return ReadInteger(in, out);
        } else if constexpr (std::is_floating_point_v<T>) {
            double value = 0;
            if (!in.Double(value) || std::abs(value) > static_cast<double>(std::numeric_limits<T>::max())) {
                return false;
            }
            out = static_cast<T>(value);
            return true;
        } else if constexpr (std::is_same_v<T, std::string>) {
            std::string_view text;
            if (!in.String(text)) {
                return false;
            }
            // A reused body often holds the same text already (ids, the trump).
            if (!SameText(out, text)) {
                out.assign(text.data(), text.size());
            }
            return true;
        } else {
            static_assert(sizeof(T) == 0, "no fast reading for this type: read it with engine::json::Parse");
        }
    }
};

} // namespace cardroom::net
