/*
 * Builds a reached level's text: the level, a newline even without rewards, then the rewards one
 * per line.
 */
#include "net/responses/LevelupData.h"

#include "net/bodies/TextForm.h"

namespace cardroom::net {

std::string LevelupData::ToString() const {
    return "Level: " + std::to_string(level) + "\n" + TextForm::JoinTexts(rewards, "\n");
}

} // namespace cardroom::net
