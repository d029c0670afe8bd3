/*
 * Fills the discard pile's settings from parsed JSON, starting from the struct's default and
 * overwriting its one field.
 */
#include "gameplay/deck/BitaConfiguration.h"

#include "gameplay/ConfigValues.h"

namespace cardroom::gameplay {

BitaConfiguration BitaConfiguration::Read(const nlohmann::json& value) {
    BitaConfiguration c;
    config::Read(value, "BitaConfiguration", "beforeMoveToBitaInterval", c.beforeMoveToBitaInterval);
    return c;
}

} // namespace cardroom::gameplay
