/*
 * Builds the turn record and its text form.
 */
#include "match/records/NextUserData.h"

#include "net/bodies/TextForm.h"

#include <utility>

namespace cardroom::match {

// Members and parameters share names: inside the parentheses the parameter is meant, so each move
// empties the by-value argument and not the member.
NextUserData::NextUserData(std::string nextUser, std::vector<std::string> attackers, std::string defender,
                           float timeout)
    : nextUser(std::move(nextUser)), attackers(std::move(attackers)), defender(std::move(defender)),
      timeout(timeout) {
}

std::string NextUserData::ToString() const {
    return "Next User: " + nextUser + ", Attackers: " + net::TextForm::Join(attackers, ",") +
           ", Defender: " + defender + ", Timeout: " + net::TextForm::Float(timeout);
}

} // namespace cardroom::match
