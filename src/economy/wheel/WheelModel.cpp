/*
 * Holds the current wheel data and derives the store's wheel item from it. The item's value and
 * its availability both depend on the data's allowed flag, so an unavailable item carries the
 * default value.
 */
#include "economy/wheel/WheelModel.h"

#include <algorithm>
#include <charconv>

#include "economy/store/StoreModel.h"
#include "economy/wheel/WheelSectorType.h"

namespace cardroom::economy {

namespace {

std::optional<int> WholeNumber(const std::string& text) {
    int value = 0;
    // Parsing must reach the end of the text: "1500" gives 1500, while "1,500" stops at the comma
    // and gives nothing, as does a number too large for int.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

const char* WheelSectorColorName(WheelSectorColor color) {
    switch (color) {
    case WheelSectorColor::Green:
        return "Green";
    case WheelSectorColor::Blue:
        return "Blue";
    case WheelSectorColor::Yellow:
        break;
    }
    return "Yellow";
}

// The second modulo keeps negative indices in range: -1 gives (-1 + 3) % 3 = 2, and 7 gives 1.
WheelSectorColor WheelSectorColorOf(int sectorIndex) {
    return static_cast<WheelSectorColor>(((sectorIndex % 3) + 3) % 3);
}

int WheelModel::MaxReward() const {
    const WheelDataPtr& data = _data.Value();
    if (!data || !data->allowed) {
        return DEFAULT_MAX_REWARD;
    }
    // Starting at 0 means that a negative amount cannot become the maximum.
    int best = 0;
    for (const net::WheelItemData& sector : data->segmentData) {
        if (sector.type != WheelSectorType::GOLD) {
            continue;
        }
        if (const auto amount = WholeNumber(sector.text)) {
            best = std::max(best, *amount);
        }
    }
    return best;
}

net::StoreFreeItem WheelModel::ConvertToStoreFreeItem() const {
    net::StoreFreeItem item;
    item.type = StoreItemType::Wheel;
    item.productId = StoreItemType::Wheel;
    item.value = MaxReward();
    item.available = _data.Value() != nullptr && _data.Value()->allowed;
    return item;
}

} // namespace cardroom::economy
