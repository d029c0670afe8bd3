/*
 * Builds the hand's settings from parsed JSON with one separate read per field, so one bad entry
 * does not cost the others.
 */
#include "gameplay/hand/HandConfiguration.h"

#include "gameplay/ConfigValues.h"

namespace cardroom::gameplay {

HandConfiguration HandConfiguration::Read(const nlohmann::json& value) {
    constexpr std::string_view asset = "HandConfiguration";
    // Carries the member initialisers, so a read that finds no value leaves, for example,
    // stepAngle at 1 degree.
    HandConfiguration c;
    config::Read(value, asset, "containerPosition", c.containerPosition);
    config::Read(value, asset, "containerRadius", c.containerRadius);
    config::Read(value, asset, "stepAngle", c.stepAngle);
    config::Read(value, asset, "inHandMovementDuration", c.inHandMovementDuration);
    config::Read(value, asset, "cardRevealDuration", c.cardRevealDuration);
    config::Read(value, asset, "cardRotation", c.cardRotation);
    config::Read(value, asset, "cardsEndScale", c.cardsEndScale);
    config::Read(value, asset, "cardHighlightScale", c.cardHighlightScale);
    return c;
}

} // namespace cardroom::gameplay
