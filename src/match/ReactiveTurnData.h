#pragma once

#include "engine/reactive/ReactiveProperty.h"
#include "match/records/TurnDataCard.h"

#include <memory>
#include <string>
#include <vector>

namespace cardroom::match {

// The table: the attack cards in the order they were laid, each with what beat it. Null while there is no
// table. Each assignment is a new array, so observers tell changes apart by instance.
using TurnDataPtr = std::shared_ptr<const std::vector<TurnDataCard>>;

// The observable table, with the client's own moves laid on it before the server confirms them.
class ReactiveTurnData : public engine::ReactiveProperty<TurnDataPtr> {
public:
    // Appends {card, defendedBy: ""} to a copy of the table (a table of one when there is none), assigns it
    // and notifies.
    void AddAttackCard(const std::string& card);

    // Assigns a copy of the table in which the first entry for `attackCard` is beaten by `defenceCard`, and
    // notifies. Throws std::invalid_argument ("No Attack card <code> on table.") and changes nothing when
    // the table has no such attack card.
    void AddDefenceCard(const std::string& defenceCard, const std::string& attackCard);
};

} // namespace cardroom::match
