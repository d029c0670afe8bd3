/*
 * Requests the wheel's data, checks the answer and passes it on to the wheel model and the store
 * model. GetWheelData sends the request and gives a non-empty answer to Store, which writes
 * nothing until Refusal has found no objection. The wheel screen can therefore rely on a full set
 * of sectors and a winning index within it when the data came this way.
 */
#include "economy/wheel/WheelService.h"

#include <charconv>

#include "economy/wheel/WheelSectorType.h"
#include "log/Lumbermill.h"
#include "net/RequestInfo.h"
#include "net/requests/GetWheelDataRequestBody.h"

namespace cardroom::economy {

namespace {

// The whole text must be one int of 0 or more: "250" passes, while "", "12a", "+5", "-5" and a
// number too large for int do not. The comparison with the end of the text is what turns "12a"
// away.
bool IsAmount(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size() && value >= 0;
}

} // namespace

// Returns the first objection only. The count comes first because the range of the winning sector
// is measured against it; a discount sector's text is not checked.
std::optional<std::string> WheelService::Refusal(const net::WheelDataResponseBody& answer) {
    const auto count = static_cast<int>(answer.segmentData.size());
    if (count != IWheelModel::SECTORS_COUNT) {
        return "it has " + std::to_string(count) + " sectors, not " + std::to_string(IWheelModel::SECTORS_COUNT);
    }
    if (answer.segment < 0 || answer.segment >= count) {
        return "its winning sector " + std::to_string(answer.segment) + " is not one of its " +
               std::to_string(count) + " sectors";
    }
    for (int i = 0; i < count; ++i) {
        const net::WheelItemData& sector = answer.segmentData[static_cast<std::size_t>(i)];
        if (sector.type != WheelSectorType::GOLD && sector.type != WheelSectorType::DISCOUNT) {
            return "sector " + std::to_string(i) + " is of the unknown type \"" + sector.type + "\"";
        }
        if (sector.type == WheelSectorType::GOLD && !IsAmount(sector.text)) {
            return "gold sector " + std::to_string(i) + " shows \"" + sector.text + "\", no amount";
        }
    }
    return std::nullopt;
}

bool WheelService::Store(const net::WheelDataResponseBody& answer) {
    if (const auto refusal = Refusal(answer)) {
        log::Lumbermill::LogError("The wheel's data is refused: " + *refusal);
        return false;
    }
    auto data = std::make_shared<net::WheelData>();
    data->allowed = answer.allowed;
    data->segment = answer.segment;
    data->segmentData = answer.segmentData;
    // Set before the free item is made, because the item comes from this same model. Data of a
    // spin that is not allowed is stored too, but adds no item.
    _wheel.Data().SetValue(std::move(data));
    if (answer.allowed) {
        // Works on a copy of the list and sets it back whole, with the wheel's item behind those
        // already there.
        auto free = _store.FreeItems();
        free.push_back(_wheel.ConvertToStoreFreeItem());
        _store.SetFreeItems(std::move(free));
    }
    return true;
}

void WheelService::GetWheelData() {
    net::RequestInfo<net::WheelDataResponseBody, net::GetWheelDataRequestBody> info;
    info.type = net::RequestType::WheelData;
    // The id is asked for at each request, not kept from construction; without a source it is
    // empty.
    info.requestBody.userId = _userId ? _userId() : std::string();
    engine::LifetimeWatch alive = _lifetime.Watch();
    info.requestHandler.success = [this, alive](const std::optional<net::WheelDataResponseBody>& answer) {
        // The answer may come after the service is gone, so the watch is tested before any member
        // is used.
        if (!alive.Alive()) {
            return;
        }
        if (!answer) {
            log::Lumbermill::LogError("The wheel's answer was empty");
            return;
        }
        Store(*answer);
    };
    info.requestHandler.fail = [](int, const std::string&) {};
    _network.RequestPost(info);
}

} // namespace cardroom::economy
