#pragma once

// The records of the profile as the server's answers carry them. They are wire records, defined once with
// the other bodies so that the server speaks through the same types; the session names them here.

#include "net/responses/Bonus.h"
#include "net/responses/PlayerCurrency.h"
#include "net/responses/PlayerLevel.h"
#include "net/responses/PlayerStatistics.h"
#include "net/responses/Prize.h"
#include "match/records/UserInfo.h"

namespace cardroom::session {

using net::Bonus;
using net::PlayerCurrency;
using net::PlayerLevel;
using net::PlayerStatistics;
using net::Prize;

} // namespace cardroom::session
