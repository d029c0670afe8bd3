/*
 * Compares three accounts of one match: the server's raw JSON, the gameplay model and the cards
 * drawn on the screen. Messages are parsed here independently of the model into ServerMove and
 * ServerHand, and the check functions then return a text for each difference, or an empty list.
 * ServerHand carries state between messages, since a player's own laid cards have to be subtracted
 * from the last deal. The screen checks read the card pool and the seat nodes, and CardMotion
 * tells whether the cards have stopped moving between two calls.
 */
#include "autoplay/MatchChecks.h"

#include "engine/canvas/Text.h"
#include "engine/scenegraph/Node.h"
#include "gameplay/cards/CardPool.h"
#include "gameplay/cards/ICardView.h"
#include "match/IGameplayModel.h"

#include <algorithm>
#include <stdexcept>
#include <type_traits>

namespace cardroom::autoplay {

using engine::json::Value;
using match::PlayedCardType;
using match::TurnDataCard;

namespace {

// A field of an object, or the fallback when it is missing or of another type.
template <class T> T Field(const Value& object, const char* name, T fallback) {
    // Types are matched strictly, without conversion: a number written as 3.0 or "3" gives an int
    // field its fallback, and 1 does not read as true.
    const auto found = object.find(name);
    if (found == object.end()) {
        return fallback;
    }
    if constexpr (std::is_same_v<T, std::string>) {
        return found->is_string() ? found->template get<std::string>() : fallback;
    } else if constexpr (std::is_same_v<T, bool>) {
        return found->is_boolean() ? found->template get<bool>() : fallback;
    } else {
        return found->is_number_integer() ? found->template get<T>() : fallback;
    }
}

} // namespace

std::vector<TurnDataCard> TableOf(const Value& cards) {
    std::vector<TurnDataCard> table;
    if (cards.is_array()) {
        for (const auto& entry : cards) {
            // An entry that is no object is skipped, while an object without a card still adds a
            // pair with an empty code, so it shows up as a difference in the table.
            if (entry.is_object()) {
                table.push_back({Field<std::string>(entry, "card", ""), Field<std::string>(entry, "defendedBy", "")});
            }
        }
    }
    return table;
}

std::vector<std::string> CodesOf(const Value& codes) {
    std::vector<std::string> out;
    if (codes.is_array()) {
        for (const auto& code : codes) {
            // A code that is not a string is kept as its JSON text, 7 as "7", so the list keeps
            // its length and a fault can show what was sent.
            out.push_back(code.is_string() ? code.get<std::string>() : code.dump());
        }
    }
    return out;
}

std::string CardsText(const std::vector<std::string>& codes) {
    std::string out = "[";
    for (const auto& code : codes) {
        // The text starts as "[", so a length above 1 means that something was already written and
        // a comma is due.
        out += (out.size() > 1 ? "," : "") + code;
    }
    return out + "]";
}

std::string TableText(const std::vector<TurnDataCard>& table) {
    std::string out = "[";
    for (const auto& entry : table) {
        out += (out.size() > 1 ? "," : "") + entry.card + (entry.defendedBy.empty() ? "" : "/" + entry.defendedBy);
    }
    return out + "]";
}

bool LaysCard(PlayedCardType type) {
    return type == PlayedCardType::Attack || type == PlayedCardType::Defence || type == PlayedCardType::Swapped;
}

std::vector<std::string> HandOf(match::IGameplayModel& model) {
    // The model may hold no hand yet; that reads as an empty hand, so callers need no null check.
    auto hand = model.CardData().Value();
    return hand ? hand->cards : std::vector<std::string>();
}

std::vector<TurnDataCard> TableOf(match::IGameplayModel& model) {
    auto table = model.TurnData().Value();
    return table ? *table : std::vector<TurnDataCard>();
}

// The server's hand.

void ServerHand::Dealt(std::vector<std::string> cards) {
    _known = true;
    _dealt = std::move(cards);
    // A new deal is the whole hand, so the cards laid from the earlier one must not be subtracted
    // from it.
    _laid.clear();
}

void ServerHand::Laid(const std::string& card) {
    _laid.push_back(card);
}

void ServerHand::Unlaid(const std::string& card) {
    const auto laid = std::find(_laid.rbegin(), _laid.rend(), card);
    if (laid != _laid.rend()) {
        // A reverse iterator's base lies one element past the one it refers to, so it is advanced
        // once before the conversion. With h6, s7, h6 laid, taking back h6 erases the last entry
        // and leaves h6, s7.
        _laid.erase(std::next(laid).base());
    }
}

void ServerHand::Forget() {
    _known = false;
    _dealt.clear();
    _laid.clear();
}

std::vector<std::string> ServerHand::Expected() const {
    auto expected = _dealt;
    for (const auto& laid : _laid) {
        // The remaining cards keep the order of the deal, which matters because the model's hand
        // is compared in order: h6, s7, d9 dealt and s7 laid gives h6, d9. A laid card that was
        // not in the deal changes nothing.
        expected.erase(std::remove(expected.begin(), expected.end(), laid), expected.end());
    }
    return expected;
}

// The server's moves.

std::string ServerMove::Where() const {
    return "after the server's move " + std::to_string(actionIndex) + " by " + mover;
}

std::optional<ServerMove> ReadServerMove(const std::string& rawData) {
    // Parsing with exceptions off turns malformed text into a discarded value, which fails the
    // object test below instead of throwing.
    const auto raw = Value::parse(rawData, nullptr, false);
    if (!raw.is_object()) {
        return std::nullopt;
    }
    // Finds a section of the message; one that is absent, null or not an object gives null, and
    // the move then keeps its defaults. The pointer refers into `raw` and is valid only as long as
    // it.
    const auto field = [&raw](const char* name) -> const Value* {
        const auto found = raw.find(name);
        return found != raw.end() && found->is_object() ? &*found : nullptr;
    };
    ServerMove move;
    move.actionIndex = Field(raw, "actionIndex", -1);
    if (const Value* played = field("playedCardData")) {
        move.mover = Field<std::string>(*played, "userId", "");
        move.type = static_cast<PlayedCardType>(Field(*played, "type", 0));
        move.card = Field<std::string>(*played, "card", "");
        move.played = played->dump();
    }
    if (const auto turn = raw.find("turnData"); turn != raw.end()) {
        move.table = TableOf(*turn);
    }
    if (const Value* deck = field("deckData")) {
        // The optional is set whenever deckData is an object; a count missing inside it becomes
        // -1, not an empty optional.
        move.deckCount = Field(*deck, "deckCount", -1);
        move.deckText = deck->dump();
    }
    if (const Value* user = field("userData")) {
        move.moverCards = Field(*user, "cardsCount", -1);
    }
    if (const Value* next = field("nextUserData")) {
        move.nextUser = Field<std::string>(*next, "nextUser", "");
        move.defender = Field<std::string>(*next, "defender", "");
    }
    if (const Value* end = field("roundEndData")) {
        move.roundEnded = true;
        move.gameEnded = Field(*end, "gameEnded", false);
    }
    return move;
}

std::vector<std::string> CheckModelAfterMove(match::IGameplayModel& model, const ServerMove& move,
                                             const ServerHand& hand, bool turn) {
    std::vector<std::string> faults;
    const std::string where = move.Where();
    // Both tables are compared pair by pair in order, so the same cards in another sequence count
    // as a difference. Each check adds its own text, so one move can report several.
    if (const auto table = TableOf(model); table != move.table) {
        faults.push_back(where + ": the model's table is " + TableText(table) + ", the server's " +
                         TableText(move.table));
    }
    if (turn) {
        if (model.CurrentPlayingUser().Value() != move.mover) {
            faults.push_back(where + ": the model's current player is " + model.CurrentPlayingUser().Value());
        }
        const auto next = model.NextUserData().Value();
        // A model without a next-player record counts as a difference too, even if the message
        // named no next player.
        if (!next || next->nextUser != move.nextUser || next->defender != move.defender) {
            faults.push_back(where + ": the model's next player is not the server's " + move.nextUser +
                             " (defender " + move.defender + ")");
        }
    }
    const auto deck = model.DeckData().Value();
    // An absent count is compared as -1. A model that holds no deck record is a difference in any
    // case.
    if (!deck || deck->deckCount != move.deckCount.value_or(-1)) {
        faults.push_back(where + ": the model's deck is not the server's " + move.deckText);
    }
    // Before the first deal, or after Forget, there is nothing to compare with, and an empty
    // expectation would report each card the model holds.
    if (hand.Known()) {
        const auto expected = hand.Expected();
        if (const auto held = HandOf(model); held != expected) {
            faults.push_back(where + ": the model's hand is " + CardsText(held) + ", the server's " +
                             CardsText(expected));
        }
    }
    return faults;
}

std::vector<std::string> CheckModelAfterCards(match::IGameplayModel& model, const ServerHand& hand) {
    // The comparison is with the deal itself and not with Expected(), so cards laid since would
    // not be taken into account; it belongs right after Dealt().
    if (const auto held = HandOf(model); held != hand.Dealt()) {
        return {"after the server's cards the model's hand is " + CardsText(held) + ", the server's " +
                CardsText(hand.Dealt())};
    }
    return {};
}

std::vector<std::string> CheckModelAfterResult(match::IGameplayModel& model, const std::string& rawData) {
    const auto raw = Value::parse(rawData, nullptr, false);
    // The value -1 stands for a field that could not be read, so a missing place or prize matches
    // only a model that holds -1 as well.
    int position = -1;
    int gold = -1;
    if (raw.is_object()) {
        position = Field(raw, "position", -1);
        if (const auto prize = raw.find("prize"); prize != raw.end() && prize->is_object()) {
            gold = Field(*prize, "gold", -1);
        }
    }
    const auto end = model.GameEndData().Value();
    if (!end || end->position != position || end->prize.gold != gold) {
        return {"after the server's result the model's result is not the server's " + rawData};
    }
    return {};
}

// The screen.

ShownCards ShownCardsOf(gameplay::CardPool& pool) {
    ShownCards shown;
    for (gameplay::ICardView* card : pool.Cards()) {
        // The pool also lists cards that are not displayed at the moment, and their placement must
        // not count. Activity is tested through the whole hierarchy, so a card under a hidden
        // parent is skipped too.
        if (!card->RootNode().ActiveInHierarchy()) {
            continue;
        }
        if (card->Placement() == gameplay::CardPlacement::InHand) {
            shown.hand.insert(card->Name());
        } else if (card->Placement() == gameplay::CardPlacement::OnTable) {
            shown.table.insert(card->Name());
        }
    }
    return shown;
}

std::vector<std::string> CheckScreenAgainstModel(const ShownCards& shown, match::IGameplayModel& model) {
    const auto text = [](const std::multiset<std::string>& codes) {
        return CardsText(std::vector<std::string>(codes.begin(), codes.end()));
    };
    std::vector<std::string> faults;
    const auto hand = HandOf(model);
    // Multisets ignore the order, since the pool's order need not be that of the hand, but still
    // notice a card shown twice.
    const std::multiset<std::string> handModel(hand.begin(), hand.end());
    if (shown.hand != handModel) {
        faults.push_back("GameplayScreen: the hand shows " + text(shown.hand) + ", the model holds " + text(handModel));
    }
    // A round that ended leaves its last table in the model until the next card is laid; the screen has cleared
    // it (the cards flew to the taker or off the table).
    std::multiset<std::string> tableModel;
    const auto table = model.RoundEndData().Value() != nullptr ? std::vector<TurnDataCard>() : TableOf(model);
    for (const auto& pair : table) {
        // A beaten card and the card that beat it both lie on the table: the pair h6/h9 expects
        // two cards, an unbeaten s7 only one.
        tableModel.insert(pair.card);
        if (!pair.defendedBy.empty()) {
            tableModel.insert(pair.defendedBy);
        }
    }
    if (shown.table != tableModel) {
        faults.push_back("GameplayScreen: the table shows " + text(shown.table) + ", the model holds " +
                         text(tableModel));
    }
    return faults;
}

std::vector<std::string> CheckSeatCounters(match::IGameplayModel& model, const std::map<std::string, int>& cardsCounts,
                                           const std::string& ownUserId) {
    std::vector<std::string> faults;
    for (const auto& [user, count] : cardsCounts) {
        if (user == ownUserId || user.empty()) {
            continue;
        }
        // The try block sits inside the loop, so a player whose seat lookup throws is passed over
        // and the remaining players are still checked.
        try {
            engine::Node& seat = model.GetPlayerTransformById(user);
            engine::Node* counter = seat.Find("CardsCount/Text");
            auto* text = counter != nullptr ? counter->GetComponent<engine::Text>() : nullptr;
            // A counter that is absent, hidden or has no text component is no fault; only a
            // visible one is compared, as text, so a count of 6 must read exactly "6".
            if (text != nullptr && counter->ActiveInHierarchy() && text->GetText() != std::to_string(count)) {
                faults.push_back("GameplayScreen/" + seat.Name() + "/CardsCount shows " + text->GetText() +
                                 ", the server's " + std::to_string(count) + " for " + user);
            }
        } catch (const std::out_of_range&) {
        }
    }
    return faults;
}

bool CardMotion::Still(gameplay::CardPool* pool) {
    // Without a pool nothing can move; the stored positions stay as they were for the next call
    // with a pool.
    if (pool == nullptr) {
        return true;
    }
    std::vector<float> positions;
    const auto add = [&positions](const std::vector<gameplay::ICardView*>& cards) {
        for (gameplay::ICardView* card : cards) {
            // Hidden cards are left out, so showing or hiding one changes the length of the list
            // and counts as motion.
            if (card->RootNode().ActiveInHierarchy()) {
                const glm::vec3 p = card->Transform().Position();
                positions.insert(positions.end(), {p.x, p.y, p.z});
            }
        }
    };
    add(pool->Cards());
    add(pool->PlaceholderCards());
    // Positions are compared exactly, without a tolerance, and stored on each call, so the result
    // covers only the time since the previous one. The first call is true only when no card is
    // shown, and two calls with no frame between them say nothing about rest.
    const bool still = positions == _last;
    _last = std::move(positions);
    return still;
}

} // namespace cardroom::autoplay
