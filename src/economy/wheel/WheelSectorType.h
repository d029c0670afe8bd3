#pragma once

#include <string>

namespace cardroom::economy {

// The kinds of sector of the wheel of fortune.
struct WheelSectorType {
    static constexpr const char* GOLD = "gold";
    static constexpr const char* DISCOUNT = "discount";
};

// A sector's colour; sector n has colour n mod 3.
enum class WheelSectorColor { Yellow = 0, Green = 1, Blue = 2 };

// "Yellow", "Green" or "Blue".
const char* WheelSectorColorName(WheelSectorColor color);
WheelSectorColor WheelSectorColorOf(int sectorIndex);

} // namespace cardroom::economy
