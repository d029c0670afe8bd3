#pragma once

#include <string>
#include <string_view>

namespace cardroom::ui {

// The picture of a player who has none of his own: a disc of one of eight colours ("Seats/Avatar/0" ...
// "Seats/Avatar/7") with his initials drawn on it as text. Both follow from the name alone, so a player looks
// the same at every table and on every screen.
class DefaultAvatar {
public:
    static constexpr int COLOUR_COUNT = 8;

    // Up to two letters, upper case: the first letters of the first two words ("Ivan Petrov" gives "IP",
    // "олег" gives "О", "  " gives ""). Latin and Cyrillic letters are raised to capitals; other characters
    // are kept as they are; bytes that are not UTF-8 are left out.
    static std::string Initials(std::string_view name);
    // 0 .. COLOUR_COUNT - 1, the same for the same name (a hash of its bytes).
    static int ColourIndex(std::string_view name);
    // The sprite key of the disc: "Seats/Avatar/" + ColourIndex(name).
    static std::string SpriteKey(std::string_view name);
};

} // namespace cardroom::ui
