#pragma once

// The rules engine's values as the match records carry them. Every enumeration has one checked mapping here
// (a value without a counterpart is a programming error and throws), and every record that more than one
// publication carries (the deck, the turn, the table, the playable cards) is built in one place.

#include "engine/json/Json.h"
#include "match/records/CardSuit.h"
#include "match/records/DeckData.h"
#include "match/records/NextUserData.h"
#include "match/records/PlayedCardType.h"
#include "match/records/TurnDataCard.h"
#include "match/records/UserStatus.h"
#include "match/records/ValidCardData.h"
#include "net/bodies/WebsocketHandlingEvents.h"
#include "server/rules/Game.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace cardroom::server::match {

namespace wire = cardroom::match;

wire::PlayedCardType ToWire(rules::PlayedCardType type);
wire::CardSuit ToWire(rules::CardSuit suit);
wire::UserStatus ToWire(rules::Presence presence);

std::vector<std::string> Codes(const std::vector<rules::Card>& cards);
// A hand's codes in the order players hold their cards: grouped by suit with the colours alternating, each
// suit ascending from 6 to ace, and the trump suit last (at the right). A drawn or taken card lands in its
// place.
std::vector<std::string> HandCodes(std::vector<rules::Card> hand, rules::CardSuit trump);

std::vector<wire::TurnDataCard> TurnData(const std::vector<rules::TableCard>& table);
std::vector<wire::ValidCardData> ValidCards(const std::vector<rules::PlayableCard>& playable);
std::vector<std::string> SeatIds(const rules::Game& game, const std::vector<rules::Seat>& seats);
// The deck as everybody sees it: the trump card's code only while it lies under the deck, and `users` only
// when somebody drew.
wire::DeckData DeckData(const rules::Game& game, const rules::DeckState& deck);
wire::NextUserData NextUser(const rules::Game& game, const rules::Turn& turn);

// A string field of an inbound body; empty when it is absent or not a string.
std::string TextOf(const nlohmann::json& data, const char* key);

// A body as the payload of a publication, with its event code.
template <class Body> nlohmann::json Payload(Body& body, cardroom::net::WebsocketHandlingEvents code) {
    body.evnt = static_cast<std::int32_t>(code);
    return nlohmann::json(engine::json::ToJson(body));
}

} // namespace cardroom::server::match
