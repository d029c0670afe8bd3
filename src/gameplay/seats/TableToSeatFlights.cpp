#include "gameplay/seats/TableToSeatFlights.h"

#include "engine/scenegraph/Node.h"
#include "gameplay/cards/ICardPool.h"
#include "gameplay/cards/ICardView.h"
#include "gameplay/cards/ScenePoint.h"
#include "gameplay/cards/TurnDataCardPair.h"

namespace cardroom::gameplay {

void TableToSeatFlights::FlyTableTo(engine::Node& seat, const match::TurnDataPtr& table) {
    if (!table || _cardPool.IsReleased()) {
        return;
    }
    engine::Node* seatNode = &seat;
    auto fly = [seatNode](ICardView* card) {
        if (card == nullptr) {
            return;
        }
        card->Transform().SetParent(nullptr);
        card->SetBackSpriteEnabled(true);
        card->GoToPlacement(CardPlacement::CenterOfTable, glm::vec3(0.0f), glm::vec3(0.0f),
                            card->Transform().LocalScale(), [seatNode](ICardView& arrived) {
                                // The seat is a node of the screen's canvas: where it is seen on the table,
                                // read when the card arrives (the window may have been resized meanwhile).
                                arrived.GoToPlacement(CardPlacement::InOpponentsHand, ScenePoint(*seatNode),
                                                      arrived.Transform().EulerAngles(), glm::vec3(0.0f));
                            });
    };
    for (const match::TurnDataCard& entry : *table) {
        const TurnDataCardPair pair = _cardPool.GetPairForTurnData(entry);
        fly(pair.attackCard);
        fly(pair.defenceCard);
    }
}

} // namespace cardroom::gameplay
