#include "ui/widgets/TextUtils.h"

namespace cardroom::ui {

std::string TextUtils::NumberWithSpace(std::int64_t number) {
    // Through the unsigned magnitude, so that the smallest 64-bit number keeps its digits.
    const bool negative = number < 0;
    std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(number) : static_cast<std::uint64_t>(number);
    const std::string digits = std::to_string(magnitude);
    std::string out = negative ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            out.push_back(' ');
        }
        out.push_back(digits[i]);
    }
    return out;
}

} // namespace cardroom::ui
