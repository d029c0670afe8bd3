/*
 * Turns a move type into text.
 */
#include "match/records/PlayedCardType.h"

namespace cardroom::match {

std::string PlayedCardTypeName(PlayedCardType type) {
    switch (type) {
    case PlayedCardType::Attack:
        return "Attack";
    case PlayedCardType::Defence:
        return "Defence";
    case PlayedCardType::Swapped:
        return "Swapped";
    case PlayedCardType::Take:
        return "Take";
    case PlayedCardType::Pass:
        return "Pass";
    }
    // The enum can hold a number outside its list, for example from the wire; 9 passes the switch
    // and returns "9".
    return std::to_string(static_cast<std::int32_t>(type));
}

} // namespace cardroom::match
