#pragma once

#include "engine/reactive/ReactiveProperty.h"
#include "gameplay/cards/TurnDataCardPair.h"
#include "match/records/TurnDataCard.h"

#include <string>

namespace cardroom::gameplay {

class ICardView;

// The card views of one gameplay scene: one per card of the deck and three swap-slot placeholders, made once
// and reused. Main thread only.
class ICardPool {
public:
    virtual ~ICardPool() = default;

    // True once every view exists.
    virtual engine::ReactiveProperty<bool>& Initialized() = 0;
    // The regular card with this code. Throws std::invalid_argument "There is no Card with Code -> <code>".
    virtual ICardView& GetCardWithCode(const std::string& code) = 0;
    // The views of a table entry; no defence card when `defendedBy` is empty. Throws as GetCardWithCode.
    virtual TurnDataCardPair GetPairForTurnData(const match::TurnDataCard& turnDataCard) = 0;
    // The first placeholder that is not shown. Throws std::logic_error "There are no free placeholder cards".
    virtual ICardView& GetPlaceholderCard() = 0;
    // Makes the views (once per scene, when the scene's assets are loaded).
    virtual void Initialize() = 0;
    // Every view back to rest: hidden, InDeck, scale 0, under the pool's "CardsContainer".
    virtual void ResetAllCards() = 0;
    // True once one of the views has been destroyed: leaving the scene releases its instances before the
    // scene's controllers are disposed, and updates of the match still queued for those frames must not touch
    // the views. The pool then holds no view any more.
    virtual bool IsReleased() const = 0;
    virtual void Dispose() = 0;
};

} // namespace cardroom::gameplay
