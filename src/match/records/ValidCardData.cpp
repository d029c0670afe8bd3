/*
 * Builds a playable-card record and formats it as one line of text.
 */
#include "match/records/ValidCardData.h"

#include "net/bodies/TextForm.h"

#include <utility>

namespace cardroom::match {

ValidCardData::ValidCardData(bool canSwap, std::string card, std::optional<std::vector<std::string>> targets)
    : canSwap(canSwap), card(std::move(card)), targets(std::move(targets)) {
}

std::string ValidCardData::ToString() const {
    // Absent targets are not dereferenced: nothing then stands between "Targets: " and the next
    // comma.
    return "Card: " + card + ", Targets: " + (targets ? net::TextForm::Join(*targets, ":") : std::string()) +
           ", Can" + (canSwap ? " " : "'t") + " Swap";
}

} // namespace cardroom::match
