#pragma once

#include "engine/json/Json.h"

#include <type_traits>
#include <vector>

namespace cardroom::net {

// Base of an answer that is a JSON array rather than an object: the body is the list of its items.
template <class Item> struct JsonArrayBody : std::vector<Item> { using std::vector<Item>::vector; };

} // namespace cardroom::net

namespace cardroom::engine::json {

template <class Body>
requires std::is_base_of_v<net::JsonArrayBody<typename Body::value_type>, Body>
struct JsonConverter<Body> {
    static void Write(Ordered& out, const Body& value) {
        detail::WriteValue(out, static_cast<const std::vector<typename Body::value_type>&>(value));
    }
    static bool Read(const Value& in, Body& out, std::string& error) {
        return detail::ReadValue(in, static_cast<std::vector<typename Body::value_type>&>(out), error, "");
    }
};

} // namespace cardroom::engine::json
