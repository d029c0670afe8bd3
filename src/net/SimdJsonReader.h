#pragma once

#include "engine/json/Json.h"

#include <simdjson.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

namespace cardroom::net {

// The fast reading of realtime event bodies: the same records and the same rules as engine::json::Parse
// (unknown keys ignored, absent or null keys leave the zero value, the last of duplicated keys wins, a value
// of the wrong type fails the whole body, integers range-checked), read through simdjson's DOM, which parses
// several times faster. Whatever simdjson refuses to parse (too deep, a number beyond 64 bits, ...) and every
// body that fails here is read again by engine::json::Parse, so the answer, and the failure's message, are
// always those of the JSON layer. Thread-safe: each thread has its own parser.
class SimdJsonReader {
public:
    template <class T> static engine::json::Result<T> Parse(std::string_view text) {
        simdjson::dom::element root;
        if (Parser().parse(text.data(), text.size()).get(root) == simdjson::SUCCESS) {
            T out{};
            if (ReadValue(root, out)) {
                return engine::json::Result<T>::Ok(std::move(out));
            }
        }
        return engine::json::Parse<T>(text);
    }

    // Reads `out` from an element of a document parsed already (a publication's payload in its frame's
    // document); false when it does not fit (the caller then reads the text through engine::json::Parse for
    // the JSON layer's answer and message).
    template <class T> static bool Read(simdjson::dom::element in, T& out) { return ReadValue(in, out); }

private:
    using Element = simdjson::dom::element;

    static simdjson::dom::parser& Parser();

    template <class T> static bool ReadRecord(Element in, T& out) {
        simdjson::dom::object object;
        if (in.get(object) != simdjson::SUCCESS) {
            return false;
        }
        const auto fields = T::JsonFields();
        constexpr std::size_t count = std::tuple_size_v<std::decay_t<decltype(fields)>>;
        // The record's keys, measured once per type.
        static const std::array<std::string_view, count> keys = std::apply(
            [](const auto&... field) { return std::array<std::string_view, count>{field.key...}; }, fields);
        std::array<Element, count> values{};
        std::array<bool, count> present{};
        // Keys usually come in the record's order: each search starts after the key found last.
        std::size_t next = 0;
        for (simdjson::dom::key_value_pair member : object) {
            const std::string_view key = member.key;
            for (std::size_t n = 0; n < count; ++n) {
                const std::size_t i = next + n < count ? next + n : next + n - count;
                if (SameKey(key, keys[i])) {
                    values[i] = member.value;
                    present[i] = true;
                    next = i + 1 < count ? i + 1 : 0;
                    break;
                }
            }
        }
        bool ok = true;
        std::size_t i = 0;
        std::apply(
            [&](const auto&... field) {
                ((ok =
                      ok && (!present[i] || values[i].is_null() || ReadValue(values[i], out.*(field.member))),
                  ++i),
                 ...);
            },
            fields);
        return ok;
    }

    // Keys are short: compared in place rather than through a call to memcmp.
    static bool SameKey(std::string_view a, std::string_view b) {
        if (a.size() != b.size()) {
            return false;
        }
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (a[i] != b[i]) {
                return false;
            }
        }
        return true;
    }

    template <class Int> static bool ReadInteger(Element in, Int& out) {
        long double number;
        switch (in.type()) {
        case simdjson::dom::element_type::INT64:
            number = static_cast<long double>(std::int64_t(in));
            break;
        case simdjson::dom::element_type::UINT64:
            number = static_cast<long double>(std::uint64_t(in));
            break;
        case simdjson::dom::element_type::DOUBLE: {
            double value = double(in);
            if (!std::isfinite(value) || std::floor(value) != value) {
                return false;
            }
            number = static_cast<long double>(value);
            break;
        }
        default:
            return false;
        }
        if (number < static_cast<long double>(std::numeric_limits<Int>::min()) ||
            number > static_cast<long double>(std::numeric_limits<Int>::max())) {
            return false;
        }
        if (in.type() == simdjson::dom::element_type::INT64) {
            out = static_cast<Int>(std::int64_t(in));
        } else if (in.type() == simdjson::dom::element_type::UINT64) {
            out = static_cast<Int>(std::uint64_t(in));
        } else {
            out = static_cast<Int>(number);
        }
        return true;
    }

    template <class T> static bool ReadValue(Element in, T& out) {
        using engine::json::detail::IsOptional;
        using engine::json::detail::IsVector;
        if constexpr (engine::json::detail::ReadConverted<T>) {
            static_assert(sizeof(T) == 0, "types with a JsonConverter are read by engine::json::Parse");
        } else if constexpr (engine::json::detail::Record<T>) {
            return in.is_null() || ReadRecord(in, out);
        } else if constexpr (IsOptional<T>::value) {
            if (in.is_null()) {
                out.reset();
                return true;
            }
            typename T::value_type inner{};
            if (!ReadValue(in, inner)) {
                return false;
            }
            out = std::move(inner);
            return true;
        } else if constexpr (IsVector<T>::value) {
            simdjson::dom::array array;
            if (in.get(array) != simdjson::SUCCESS) {
                return false;
            }
            T items;
            items.reserve(array.size());
            for (Element element : array) {
                typename T::value_type item{};
                if (!element.is_null() && !ReadValue(element, item)) {
                    return false;
                }
                items.push_back(std::move(item));
            }
            out = std::move(items);
            return true;
        } else if constexpr (std::is_same_v<T, bool>) {
            return in.get(out) == simdjson::SUCCESS;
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
            double value;
            if (!in.is_number() || in.get(value) != simdjson::SUCCESS) {
                return false;
            }
            if (std::isfinite(value) &&
                std::abs(value) > static_cast<double>(std::numeric_limits<T>::max())) {
                return false;
            }
            out = static_cast<T>(value);
            return true;
        } else if constexpr (std::is_same_v<T, std::string>) {
            std::string_view text;
            if (in.get(text) != simdjson::SUCCESS) {
                return false;
            }
            out.assign(text.data(), text.size());
            return true;
        } else {
            static_assert(sizeof(T) == 0, "no fast reading for this type: read it with engine::json::Parse");
        }
    }
};

} // namespace cardroom::net
