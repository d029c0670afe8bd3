#include "lobby/LocalizationConfig.h"

namespace cardroom::lobby {

std::string FormatText(std::string_view format, std::string_view arg0, std::string_view arg1) {
    // Both placeholders are found in the format before either is filled, so an argument that itself holds
    // "{1}" stays as it is.
    std::string out;
    out.reserve(format.size() + arg0.size() + arg1.size());
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format.compare(i, 3, "{0}") == 0) {
            out += arg0;
            i += 2;
        } else if (format.compare(i, 3, "{1}") == 0) {
            out += arg1;
            i += 2;
        } else {
            out += format[i];
        }
    }
    return out;
}

std::optional<std::pair<std::string, std::string>> SplitSpriteAddress(std::string_view address) {
    const auto open = address.find('[');
    if (open == std::string_view::npos || address.empty() || address.back() != ']' || open == 0) {
        return std::nullopt;
    }
    return std::make_pair(std::string(address.substr(0, open)),
                          std::string(address.substr(open + 1, address.size() - open - 2)));
}

} // namespace cardroom::lobby
