#pragma once

#include <memory>

#include "engine/reactive/ReactiveProperty.h"
#include "net/responses/GetOffersResponseBody.h"

namespace cardroom::economy {

// The server's offer for the lobby until it has been acted on; none otherwise. One per lobby scene.
class OffersModel {
public:
    using OfferValue = std::shared_ptr<const net::GetOffersResponseBody>;
    engine::ReactiveProperty<OfferValue>& Offer() { return _offer; }

private:
    engine::ReactiveProperty<OfferValue> _offer;
};

} // namespace cardroom::economy
