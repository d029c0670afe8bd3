#pragma once

#include <functional>
#include <optional>
#include <string>

#include "economy/store/StoreModel.h"
#include "economy/wheel/IWheelModel.h"
#include "engine/runtime/Lifetime.h"
#include "net/NetworkService.h"
#include "net/responses/WheelDataResponseBody.h"

namespace cardroom::economy {

// Fetches the wheel of fortune's data ("wheel/data") into the wheel model; when a spin is allowed, the wheel
// item is appended after the store's own free items. One per lobby scene.
//
// The server decides the outcome: the answer names the winning sector. An answer the wheel cannot show (not
// twelve sectors, a winning sector outside them, a sector of an unknown type, a gold sector whose text is no
// amount of 0 or more) is refused with a log line and changes nothing; so is a failed request.
class WheelService {
public:
    using UserIdSource = std::function<std::string()>;
    WheelService(net::NetworkService& network, IWheelModel& wheel, IStoreModel& store, UserIdSource userId)
        : _network(network), _wheel(wheel), _store(store), _userId(std::move(userId)) {}
    ~WheelService() { _lifetime.End(); }

    void GetWheelData();
    // Takes an answer as GetWheelData does; false when it was refused.
    bool Store(const net::WheelDataResponseBody& answer);

    // What is wrong with an answer, or nothing.
    static std::optional<std::string> Refusal(const net::WheelDataResponseBody& answer);

private:
    net::NetworkService& _network;
    IWheelModel& _wheel;
    IStoreModel& _store;
    UserIdSource _userId;
    engine::Lifetime _lifetime;
};

} // namespace cardroom::economy
