/*
 * Changes the table by copying the current list, editing the copy and publishing it as a new
 * immutable instance, so a list an observer already holds never changes.
 */
#include "match/ReactiveTurnData.h"

#include <algorithm>
#include <stdexcept>

namespace cardroom::match {

void ReactiveTurnData::AddAttackCard(const std::string& card) {
    auto current = Value();
    // A null table counts as empty, so the first attack creates the list.
    auto table = current ? std::vector<TurnDataCard>(*current) : std::vector<TurnDataCard>();
    table.push_back(TurnDataCard{card, ""});
    SetValueAndForceNotify(std::make_shared<const std::vector<TurnDataCard>>(std::move(table)));
}

void ReactiveTurnData::AddDefenceCard(const std::string& defenceCard, const std::string& attackCard) {
    auto current = Value();
    if (!current) {
        throw std::invalid_argument("No Attack card " + attackCard + " on table.");
    }
    auto found = std::find_if(current->begin(), current->end(),
                              [&](const TurnDataCard& entry) { return entry.card == attackCard; });
    if (found == current->end()) {
        throw std::invalid_argument("No Attack card " + attackCard + " on table.");
    }
    auto table = std::vector<TurnDataCard>(*current);
    // The index found in the old list is valid in its copy: with attacks A and B, defending B with
    // C rewrites entry 1 to {B, C}.
    table[static_cast<std::size_t>(found - current->begin())] = TurnDataCard{attackCard, defenceCard};
    SetValueAndForceNotify(std::make_shared<const std::vector<TurnDataCard>>(std::move(table)));
}

} // namespace cardroom::match
