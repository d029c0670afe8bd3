#pragma once

#include "gameplay/seats/SecondaryPlayerViewController.h"

namespace cardroom::gameplay {

class ICardPool;

// The table flying to the seat of the opponent who took it: each card is turned face down as it gathers in
// the middle of the table, then shrinks away into the seat.
class TableToSeatFlights final : public SecondaryPlayerViewController::ICardFlights {
public:
    CARDROOM_INJECT(ICardPool&);
    explicit TableToSeatFlights(ICardPool& cardPool) : _cardPool(cardPool) {}

    void FlyTableTo(engine::Node& seat, const match::TurnDataPtr& table) override;

private:
    ICardPool& _cardPool;
};

} // namespace cardroom::gameplay
