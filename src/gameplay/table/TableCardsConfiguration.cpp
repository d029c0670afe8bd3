/*
 * Computes where the attack cards of a row stand, and reads the layout values from JSON over the
 * struct's defaults.
 */
#include "gameplay/table/TableCardsConfiguration.h"

#include "gameplay/ConfigValues.h"

namespace cardroom::gameplay {

// With the default spacing, 3 cards start at x = -2.255 * 2 * 0.5 = -2.255 and stand at -2.255, 0
// and 2.255. An empty row gives the plain centre, without _offset. The index is not checked
// against the count: index 3 here would give 4.51, one step past the row.
glm::vec3 TableCardsConfiguration::SlotPosition(int index, int count) const {
    if (count <= 0) {
        return _position;
    }
    glm::vec3 origin = _position + glm::vec3(-1.0f, 0.0f, 0.0f) * (_cardsDistance * (count - 1) * 0.5f);
    if (count > 4) {
        origin += _offset;
    }
    return origin + glm::vec3(1.0f, 0.0f, 0.0f) * (static_cast<float>(index) * _cardsDistance);
}

// The factor covers z as well: 0.5 turns the default _cardScale into (0.3, 0.3, 0.5). Calls
// compound, so scaling twice by 0.5 leaves a quarter.
void TableCardsConfiguration::Scale(float factor) {
    _position *= factor;
    _offset *= factor;
    _cardsDistance *= factor;
    _cardScale *= factor;
    _defenceCardOffset *= factor;
    _cardHighlightedScale *= factor;
}

TableCardsConfiguration ReadTableCardsConfiguration(const nlohmann::json& value) {
    constexpr std::string_view asset = "TableConfiguration";
    TableCardsConfiguration c;
    config::Read(value, asset, "_position", c._position);
    config::Read(value, asset, "_offset", c._offset);
    config::Read(value, asset, "_cardsDistance", c._cardsDistance);
    config::Read(value, asset, "_cardScale", c._cardScale);
    config::Read(value, asset, "_cardRotation", c._cardRotation);
    config::Read(value, asset, "_defenceCardOffset", c._defenceCardOffset);
    config::Read(value, asset, "_cardHighlightedScale", c._cardHighlightedScale);
    config::Read(value, asset, "_cardHighlightDuration", c._cardHighlightDuration);
    config::Read(value, asset, "_cardHighlightEase", c._cardHighlightEase);
    return c;
}

} // namespace cardroom::gameplay
