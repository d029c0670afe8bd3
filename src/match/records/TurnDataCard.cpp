/*
 * Gives a table entry its hash and its text.
 */
#include "match/records/TurnDataCard.h"

namespace cardroom::match {

namespace {

std::size_t CodeHash(const std::string& code) {
    return code.empty() ? 0 : std::hash<std::string>{}(code);
}

} // namespace

std::size_t TurnDataCard::Hash() const {
    // For an unbeaten card the right side is 0, leaving hash(card) * 397.
    return (CodeHash(card) * 397) ^ CodeHash(defendedBy);
}

std::string TurnDataCard::ToString() const {
    return "Card: " + card + ", DefendedBy: " + defendedBy;
}

} // namespace cardroom::match
