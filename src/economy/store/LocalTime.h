#pragma once

#include <functional>
#include <utility>

#include "engine/json/Json.h"

namespace cardroom::economy {

// The player's local time, which the free items' ready times are counted against. One for the whole
// application; tests give it a clock of their own.
class LocalTime {
public:
    using Source = std::function<engine::json::DateTimeOffset()>;
    LocalTime() : _source(&engine::json::DateTimeOffset::Now) {}
    explicit LocalTime(Source source) : _source(std::move(source)) {}

    engine::json::DateTimeOffset Now() const { return _source(); }

private:
    Source _source;
};

} // namespace cardroom::economy
