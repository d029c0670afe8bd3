#pragma once

#include <cstdint>
#include <string>

namespace cardroom::ui {

class TextUtils {
public:
    // Digits in groups of three from the right, separated by single spaces: 1234567 gives "1 234 567",
    // -1000 gives "-1 000".
    static std::string NumberWithSpace(std::int64_t number);
};

} // namespace cardroom::ui
