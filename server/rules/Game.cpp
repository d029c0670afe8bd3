/*
 * Runs one game as a state machine: Create, FromArrangement and Sample set up the seats, deck and
 * table, then Play checks a move, applies it and records it. Apply moves the card and either names
 * the next actor itself or goes through AskNextAttacker, which calls EndRound when no attacker is
 * left to ask. EndRound empties the table, refills the hands, gives out finishing positions and
 * then ends the game or calls StartRound. _phase and _actor together decide which moves are legal,
 * and _askIndex is the place reached in _attackers, so a change to one of them usually needs the
 * others to follow.
 */
#include "server/rules/Game.h"

#include "server/rules/Random.h"

#include <algorithm>
#include <stdexcept>

namespace cardroom::server::rules {

std::string_view RoundEndCaseText(RoundEndCase roundEndCase) {
    return roundEndCase == RoundEndCase::Bita ? "bita" : "collect";
}

Game::Game(const DealSeed& seed, std::vector<std::string> seatIds, GameOptions options)
    : _seed(seed), _options(options) {
    if (seatIds.size() < static_cast<std::size_t>(kMinPlayers) ||
        seatIds.size() > static_cast<std::size_t>(kMaxPlayers)) {
        throw std::invalid_argument("a game needs 2 to 6 players, got " + std::to_string(seatIds.size()));
    }
    for (auto it = seatIds.begin(); it != seatIds.end(); ++it) {
        // The search covers just the ids before this one and returns `it` when there is no match,
        // so any other result is a duplicate.
        if (std::find(seatIds.begin(), it, *it) != it) {
            throw std::invalid_argument("seat ids must be unique: " + *it);
        }
    }
    _seats.resize(seatIds.size());
    // The ids are moved out only after both checks, because the error text above still reads them.
    for (std::size_t i = 0; i < seatIds.size(); ++i) {
        _seats[i].id = std::move(seatIds[i]);
    }
}

Game Game::Create(const DealSeed& seed, std::vector<std::string> seatIds, GameOptions options) {
    Game game(seed, std::move(seatIds), options);
    auto cards = FullDeck();
    Random random(seed);
    random.Shuffle(std::span<Card>(cards));

    // Six cards to each seat in turn from the top of the shuffled deck, the first seat first; the next card
    // is the trump card and goes under the rest. With six players no card is left: the last card dealt (the
    // last seat's sixth) is turned up to show the trump, and everybody has seen it.
    const int players = game.SeatCount();
    std::size_t next = 0;
    for (Seat seat = 0; seat < players; ++seat) {
        game._seats[seat].hand.assign(cards.begin() + static_cast<std::ptrdiff_t>(next),
                                      cards.begin() + static_cast<std::ptrdiff_t>(next + kHandSize));
        next += kHandSize;
    }
    if (next < cards.size()) {
        game._trump = cards[next];
        // _deck is kept with the next card to draw at the back.
        game._deck.push_back(game._trump);
        // With two seats next is 12: the trump card cards[12] is pushed first, then cards[35] down
        // to cards[13], so cards[13] is drawn next and the trump card last.
        for (std::size_t i = cards.size(); i > next + 1; --i) {
            game._deck.push_back(cards[i - 1]);
        }
    } else {
        // The trump card is the last seat's sixth. The players are told only its suit, so nobody (no bot
        // either) counts it as known to be in that hand.
        game._trump = cards.back();
    }

    std::optional<Seat> lowestTrumpHolder;
    Rank lowest = Rank::Ace;
    for (Seat seat = 0; seat < players; ++seat) {
        for (const Card card : game._seats[seat].hand) {
            // The first trump found is accepted whatever its rank, so a lone trump ace still makes
            // its holder the first attacker.
            if (card.suit == game._trump.suit && (!lowestTrumpHolder || card.rank < lowest)) {
                lowest = card.rank;
                lowestTrumpHolder = seat;
            }
        }
    }
    // The hands are copied here because play changes them from the first move on, while
    // InitialDeal still has to report the deal.
    for (Seat seat = 0; seat < players; ++seat) {
        game._initialDeal.push_back({seat, game._seats[seat].hand, kHandSize});
    }
    game._firstRound = true;
    // If no hand holds a trump, seat 0 attacks first.
    game.StartRound(lowestTrumpHolder.value_or(0));
    return game;
}

Game Game::FromArrangement(Arrangement arrangement, GameOptions options) {
    // The constructor checks the number of seats but knows nothing of hands. Without this check
    // the loop over the seats could index past the end of arrangement.hands.
    if (arrangement.hands.size() != arrangement.seatIds.size()) {
        throw std::invalid_argument("an arrangement needs one hand per seat");
    }
    Game game(DealSeed{}, std::move(arrangement.seatIds), options);
    CardSet seen;
    // One set spans all hands and the deck, so a card repeated within a hand, between two hands or
    // between a hand and the deck is refused. The trump field itself is not claimed, since it
    // normally names a card that is already in the deck.
    auto claim = [&seen](Card card) {
        if (seen.Contains(card)) {
            throw std::invalid_argument("card " + card.Code() + " appears twice in the arrangement");
        }
        seen.Add(card);
    };
    for (Seat seat = 0; seat < game.SeatCount(); ++seat) {
        if (arrangement.hands[seat].empty()) {
            throw std::invalid_argument("every seat of an arrangement needs cards");
        }
        for (const Card card : arrangement.hands[seat]) {
            claim(card);
        }
        game._seats[seat].hand = arrangement.hands[seat];
        game._initialDeal.push_back(
            {seat, arrangement.hands[seat], static_cast<int>(arrangement.hands[seat].size())});
    }
    for (const Card card : arrangement.deck) {
        claim(card);
    }
    if (!arrangement.deck.empty() && !(arrangement.deck.back() == arrangement.trump)) {
        throw std::invalid_argument("the trump card must be the deck's last card");
    }
    game._trump = arrangement.trump;
    // An arrangement lists the next card first, while _deck draws from the back, so the order is
    // reversed and the trump card lands at the front.
    game._deck.assign(arrangement.deck.rbegin(), arrangement.deck.rend());

    Seat first = 0;
    if (arrangement.firstAttacker) {
        first = *arrangement.firstAttacker;
        if (first < 0 || first >= game.SeatCount()) {
            throw std::invalid_argument("the first attacker is not a seat");
        }
    } else {
        // An empty `lowest` means no trump has been seen yet. If that stays so, `first` keeps its
        // value of 0.
        std::optional<Rank> lowest;
        for (Seat seat = 0; seat < game.SeatCount(); ++seat) {
            for (const Card card : game._seats[seat].hand) {
                if (card.suit == game._trump.suit && (!lowest || card.rank < *lowest)) {
                    lowest = card.rank;
                    first = seat;
                }
            }
        }
    }
    game._firstRound = arrangement.firstRound;
    game.StartRound(first);
    return game;
}

// Fills the game's fields straight from the view instead of calling StartRound, because the view
// may show the middle of a round. One shuffled list of unseen cards serves the other hands first
// and then the deck, and `next` runs through it so that no entry is dealt twice.
Game Game::Sample(const PlayerView& view, Random& random, GameOptions options) {
    std::vector<std::string> ids;
    for (int seat = 0; seat < view.seatCount; ++seat) {
        ids.push_back("s" + std::to_string(seat));
    }
    Game game(DealSeed{}, std::move(ids), options);
    std::vector<Card> unseen = view.Unseen().Cards();
    random.Shuffle(std::span<Card>(unseen));
    std::size_t next = 0;
    for (Seat seat = 0; seat < game.SeatCount(); ++seat) {
        SeatState& state = game._seats[seat];
        state.position = view.positions[seat];
        if (seat == view.seat) {
            state.hand = view.hand;
            continue;
        }
        // Publicly known cards go in first and count towards the hand size. A seat with five
        // cards, two of them known, gets three from the unseen list.
        state.known = view.knownCards[seat];
        state.hand = state.known.Cards();
        while (static_cast<int>(state.hand.size()) < view.handSizes[seat] && next < unseen.size()) {
            state.hand.push_back(unseen[next++]);
        }
    }
    game._trump = view.trump;
    // Pushed before the other cards so that it lies at the front and is drawn last, as in Create.
    if (view.trumpInDeck) {
        game._deck.push_back(view.trump);
    }
    while (static_cast<int>(game._deck.size()) < view.deckCount && next < unseen.size()) {
        game._deck.push_back(unseen[next++]);
    }
    game._discard = view.discarded.Cards();
    game._table = view.table;
    game._phase = view.phase;
    game._firstRound = view.firstRound;
    const int cap = view.firstRound ? kFirstRoundMaxAttackCards : kMaxAttackCards;
    // The view carries the finished limit, not the defender's hand size at the start. Storing the
    // limit here is enough, because AttackLimit is the sole reader of this field and its minimum
    // gives the same number back.
    game._defenderHandAtStart = view.attackLimit < cap ? view.attackLimit : cap;
    // The next position is one more than the number of seats that have finished. Positions 1, 1,
    // 0, 0 give 3, which matches how EndRound counts shared places.
    for (const int position : view.positions) {
        game._nextPosition += position > 0 ? 1 : 0;
    }
    // There is no turn once the game is over, so the attackers and the actor then keep their
    // initial values.
    if (view.turn) {
        game._attackers = view.turn->attackers;
        game._defender = view.turn->defender;
        // RebuildAttackers lists the main attacker first, so the front of the list tells who it
        // is.
        game._mainAttacker = game._attackers.empty() ? view.turn->nextUser : game._attackers.front();
        game._actor = view.turn->nextUser;
        // Finds where the asking stands, so that a Pass goes on with the attacker after this one.
        // When the defender is to act he is not in the list and 0 will do, since a completed
        // defence or a Take restarts the asking at 0 anyway.
        const auto asked = std::find(game._attackers.begin(), game._attackers.end(), game._actor);
        game._askIndex =
            asked == game._attackers.end() ? 0 : static_cast<std::size_t>(asked - game._attackers.begin());
    }
    return game;
}

Game Game::Replay(const DealSeed& seed, std::vector<std::string> seatIds, std::span<const Move> moves,
                  GameOptions options) {
    Game game = Create(seed, std::move(seatIds), options);
    for (const Move& move : moves) {
        // A refused move changes nothing, so the game returned stands as it was after the last
        // accepted move.
        if (!game.Play(move)) {
            break;
        }
    }
    return game;
}

std::optional<Seat> Game::SeatOf(std::string_view id) const {
    for (Seat seat = 0; seat < SeatCount(); ++seat) {
        if (_seats[seat].id == id) {
            return seat;
        }
    }
    return std::nullopt;
}

std::vector<int> Game::Positions() const {
    std::vector<int> positions;
    positions.reserve(_seats.size());
    for (const SeatState& seat : _seats) {
        positions.push_back(seat.position);
    }
    return positions;
}

DeckState Game::Deck() const {
    // The trump card is the last to be drawn, so it lies in the deck exactly as long as the deck
    // is not empty. The card and its suit are reported even after that.
    return DeckState{static_cast<int>(_deck.size()), _trump, _trump.suit, !_deck.empty(), {}};
}

DeckState Game::InitialDeal() const {
    DeckState deck = Deck();
    deck.draws = _initialDeal;
    return deck;
}

std::optional<Turn> Game::CurrentTurn() const {
    if (IsOver()) {
        return std::nullopt;
    }
    return Turn{_actor, _attackers, _defender, _options.turnTimeoutMs};
}

int Game::AttackLimit() const {
    // The defender's count is the one stored at the start, so the limit does not shrink as he
    // plays cards. In the first round a defender with six cards gives 5, and one who began with
    // three gives 3.
    return std::min(_firstRound ? kFirstRoundMaxAttackCards : kMaxAttackCards, _defenderHandAtStart);
}

std::optional<Seat> Game::FirstHolderFrom(Seat from) const {
    // Visits each seat once and wraps round: from seat 3 of 4 the order is 3, 0, 1, 2.
    for (int step = 0; step < SeatCount(); ++step) {
        const Seat seat = (from + step) % SeatCount();
        if (InGame(seat) && HasCards(seat)) {
            return seat;
        }
    }
    return std::nullopt;
}

// Sets up the roles and an empty table, and leaves the hands and the deck alone. The order counts:
// _defenderHandAtStart needs the new defender, and RebuildAttackers reads both the main attacker
// and the defender.
void Game::StartRound(Seat mainAttacker) {
    _mainAttacker = mainAttacker;
    _defender = FirstHolderFrom(After(mainAttacker)).value_or(mainAttacker);
    _table.clear();
    _phase = RoundPhase::Opening;
    _actor = mainAttacker;
    _askIndex = 0;
    _defenderHandAtStart = static_cast<int>(_seats[_defender].hand.size());
    RebuildAttackers();
}

void Game::RebuildAttackers() {
    _attackers.clear();
    for (int step = 0; step < SeatCount(); ++step) {
        // With four seats, main attacker 2 and defender 3, the list becomes 2, 0, 1. A seat with
        // an empty hand stays in it, because EndRound takes the drawing order from this list and
        // that seat may still draw.
        const Seat seat = (_mainAttacker + step) % SeatCount();
        if (seat != _defender && InGame(seat)) {
            _attackers.push_back(seat);
        }
    }
}

bool Game::RankOnTable(Rank rank) const {
    return std::any_of(_table.begin(), _table.end(), [rank](const TableCard& pair) {
        // The cards used to beat count as well as the attack cards, so each defence can open a new
        // rank to the attackers.
        return pair.card.rank == rank || (pair.defendedBy && pair.defendedBy->rank == rank);
    });
}

bool Game::MayBeAsked(Seat attacker) const {
    return static_cast<int>(_table.size()) < AttackLimit() && !_seats[attacker].hand.empty();
}

std::optional<Seat> Game::SwapDefender() const {
    // The search can wrap round to the main attacker, as it does with two players, or back to the
    // defender himself when nobody else holds cards. In that last case there is no one to pass to.
    const std::optional<Seat> next = FirstHolderFrom(After(_defender));
    if (!next || *next == _defender) {
        return std::nullopt;
    }
    return next;
}

bool Game::CanSwapWith(Card card) const {
    // Comparing with the first card is enough: while nothing is beaten, the table holds the
    // opening card and cards passed on with the same rank.
    if (_phase != RoundPhase::Defending || _table.empty() || card.rank != _table.front().card.rank) {
        return false;
    }
    if (std::any_of(_table.begin(), _table.end(),
                    [](const TableCard& pair) { return pair.defendedBy.has_value(); })) {
        return false;
    }
    const std::optional<Seat> next = SwapDefender();
    // The card being played counts too. With two attack cards on the table the pass makes three,
    // so the next defender must hold at least three cards.
    const int attackCount = static_cast<int>(_table.size()) + 1;
    const int cap = _firstRound ? kFirstRoundMaxAttackCards : kMaxAttackCards;
    return next && attackCount <= cap && static_cast<int>(_seats[*next].hand.size()) >= attackCount;
}

// Tests run from the general to the particular, and later ones lean on earlier ones: the seat
// range is checked before the hand is indexed, and the phase before the table is read. The first
// failing test decides the error reported.
std::optional<MoveError> Game::Check(const Move& move) const {
    if (IsOver()) {
        return MoveError::GameOver;
    }
    if (move.player < 0 || move.player >= SeatCount()) {
        return MoveError::UnknownSeat;
    }
    if (move.player != _actor) {
        return MoveError::NotYourTurn;
    }
    const PlayedCardType type = move.type;
    switch (_phase) {
    case RoundPhase::Opening:
        if (type == PlayedCardType::Pass) {
            return MoveError::MustLayCard;
        }
        if (type != PlayedCardType::Attack) {
            return MoveError::WrongMoveForRole;
        }
        break;
    case RoundPhase::Adding:
    case RoundPhase::AddingToTaker:
        if (type != PlayedCardType::Attack && type != PlayedCardType::Pass) {
            return MoveError::WrongMoveForRole;
        }
        break;
    case RoundPhase::Defending:
        if (type != PlayedCardType::Defence && type != PlayedCardType::Swapped &&
            type != PlayedCardType::Take) {
            return MoveError::WrongMoveForRole;
        }
        break;
    case RoundPhase::GameOver:
        return MoveError::GameOver;
    }
    // These two need no card. If the move carries one it is ignored here, and Play clears it
    // before the move is recorded.
    if (type == PlayedCardType::Pass || type == PlayedCardType::Take) {
        return std::nullopt;
    }
    if (!move.card) {
        return MoveError::MissingCard;
    }
    const Card card = *move.card;
    const auto& hand = _seats[move.player].hand;
    if (std::find(hand.begin(), hand.end(), card) == hand.end()) {
        return MoveError::CardNotInHand;
    }
    switch (type) {
    case PlayedCardType::Attack:
        // The opening card may be any card in the hand, as the table is still empty and there is
        // no rank to match.
        if (_phase == RoundPhase::Opening) {
            return std::nullopt;
        }
        if (!RankOnTable(card.rank)) {
            return MoveError::RankNotOnTable;
        }
        // _table has one entry per attack card, with the beating card stored inside it, so its
        // size counts attack cards alone.
        if (static_cast<int>(_table.size()) >= AttackLimit()) {
            return MoveError::AttackLimitReached;
        }
        return std::nullopt;
    case PlayedCardType::Defence: {
        if (!move.target) {
            return MoveError::MissingTarget;
        }
        const auto target = std::find_if(_table.begin(), _table.end(), [&move](const TableCard& pair) {
            return pair.card == *move.target;
        });
        if (target == _table.end()) {
            return MoveError::TargetNotOnTable;
        }
        if (target->defendedBy) {
            return MoveError::TargetAlreadyBeaten;
        }
        if (!Beats(card, target->card, _trump.suit)) {
            return MoveError::DoesNotBeat;
        }
        return std::nullopt;
    }
    case PlayedCardType::Swapped:
        // CanSwapWith would refuse these cases too, but with a single false. Testing them first
        // lets the caller get the precise error, and leaves the last one for a missing or too
        // small next defender.
        if (std::any_of(_table.begin(), _table.end(),
                        [](const TableCard& pair) { return pair.defendedBy.has_value(); })) {
            return MoveError::SwapAfterDefence;
        }
        if (card.rank != _table.front().card.rank) {
            return MoveError::SwapRankMismatch;
        }
        if (!CanSwapWith(card)) {
            return MoveError::SwapDefenderTooFewCards;
        }
        return std::nullopt;
    default:
        return MoveError::UnknownMoveType;
    }
}

bool Game::IsPlayable(const Move& move) const {
    return !Check(move).has_value();
}

// The card must be in the hand, because erasing the end iterator is undefined; Apply relies on
// Check for that. Removing it from `known` as well keeps that set within the hand.
void Game::RemoveFromHand(Seat seat, Card card) {
    auto& hand = _seats[seat].hand;
    hand.erase(std::find(hand.begin(), hand.end(), card));
    _seats[seat].known.Remove(card);
}

PlayResult Game::Play(const Move& move) {
    if (const std::optional<MoveError> error = Check(move)) {
        return *error;
    }
    MoveOutcome outcome;
    outcome.move = move;
    // Fields that the move type does not use are cleared, so the outcome and the history hold the
    // same form of a move whatever the caller filled in.
    if (move.type == PlayedCardType::Take || move.type == PlayedCardType::Pass) {
        outcome.move.card.reset();
    }
    if (move.type != PlayedCardType::Defence) {
        outcome.move.target.reset();
    }
    // Read before Apply, which may start the next round, so the move that ends a round still
    // carries that round's number.
    outcome.roundIndex = _roundIndex;
    outcome.actionIndex = ++_actionIndex;

    Apply(outcome.move, outcome);

    // When the round ended, EndRound has already stored the table as it was before clearing it.
    // Copying _table now would replace that with an empty one.
    if (!outcome.roundEnd) {
        outcome.table = _table;
    }
    // EndRound has put its draws into outcome.deck, and assigning Deck() would wipe them, so they
    // are set aside and put back.
    std::vector<SeatDraw> draws = std::move(outcome.deck.draws);
    outcome.deck = Deck();
    outcome.deck.draws = std::move(draws);
    // Counted after Apply, so it includes cards the mover took or drew if this move ended the
    // round.
    outcome.moverCardsCount = static_cast<int>(_seats[move.player].hand.size());
    outcome.next = CurrentTurn();
    outcome.gameEnded = IsOver();
    _history.push_back(outcome.move);
    return outcome;
}

void Game::Apply(const Move& move, MoveOutcome& outcome) {
    switch (move.type) {
    case PlayedCardType::Attack:
        RemoveFromHand(move.player, *move.card);
        _table.push_back({*move.card, std::nullopt});
        // The taker no longer answers, so the turn goes back to the attackers, starting with the
        // main attacker. In the other phases the defender has to reply to the new card.
        if (_phase == RoundPhase::AddingToTaker) {
            _askIndex = 0;
            AskNextAttacker(outcome);
        } else {
            _phase = RoundPhase::Defending;
            _actor = _defender;
        }
        return;
    case PlayedCardType::Defence: {
        RemoveFromHand(move.player, *move.card);
        auto target = std::find_if(_table.begin(), _table.end(),
                                   [&move](const TableCard& pair) { return pair.card == *move.target; });
        target->defendedBy = *move.card;
        // Several cards can be open at once after the attack was passed on. The defender keeps the
        // turn until the last of them is beaten.
        if (std::any_of(_table.begin(), _table.end(),
                        [](const TableCard& pair) { return !pair.defendedBy; })) {
            _actor = _defender;
        } else {
            // The phase must be set before AskNextAttacker, which reads it to choose between
            // "bita" and "collect" if nobody can be asked.
            _phase = RoundPhase::Adding;
            _askIndex = 0;
            AskNextAttacker(outcome);
        }
        return;
    }
    case PlayedCardType::Swapped: {
        // The passer joins the attackers; the main attacker keeps its role unless the attack came back to it.
        const Seat next = *SwapDefender();
        const Seat passer = _defender;
        RemoveFromHand(move.player, *move.card);
        _table.push_back({*move.card, std::nullopt});
        _defender = next;
        // With two players, seat 0 attacks and seat 1 passes it on: seat 0 becomes the defender
        // and seat 1 the main attacker, so the two roles never fall on one seat.
        if (_mainAttacker == next) {
            _mainAttacker = passer;
        }
        // The attack limit now follows the new defender's hand, which has to be read before he
        // plays a card from it.
        _defenderHandAtStart = static_cast<int>(_seats[next].hand.size());
        RebuildAttackers();
        _actor = next;
        return;
    }
    case PlayedCardType::Take:
        _phase = RoundPhase::AddingToTaker;
        _askIndex = 0;
        AskNextAttacker(outcome);
        return;
    case PlayedCardType::Pass:
        // Steps past the attacker who has just passed; otherwise the loop would ask him again.
        ++_askIndex;
        AskNextAttacker(outcome);
        return;
    }
}

void Game::AskNextAttacker(MoveOutcome& outcome) {
    // Every attacker who holds cards is asked while the table may take another card, whether or not he holds
    // a rank on it: skipping those who hold none would tell the table what they lack.
    for (; _askIndex < _attackers.size(); ++_askIndex) {
        if (MayBeAsked(_attackers[_askIndex])) {
            _actor = _attackers[_askIndex];
            return;
        }
    }
    // Reached when every attacker has passed or cannot be asked, also straight after a defence
    // that leaves the table at its limit. Calls come only in the Adding and AddingToTaker phases,
    // so anything but Adding means that the defender took.
    EndRound(_phase == RoundPhase::Adding ? RoundEndCase::Bita : RoundEndCase::Collect, outcome);
}

// Settles the round in a fixed order: table cards, draws, finishing positions, next round. Drawing
// has to come before the positions, because a player with an empty hand stays in the game if he
// can still draw.
void Game::EndRound(RoundEndCase roundEndCase, MoveOutcome& outcome) {
    outcome.table = _table;
    const Seat defender = _defender;
    for (const TableCard& pair : _table) {
        for (const std::optional<Card> card : {std::optional<Card>{pair.card}, pair.defendedBy}) {
            if (!card) {
                continue;
            }
            if (roundEndCase == RoundEndCase::Bita) {
                _discard.push_back(*card);
            } else {
                _seats[defender].hand.push_back(*card);
                // Everybody saw these cards on the table, so they become public knowledge about
                // this hand.
                _seats[defender].known.Add(*card);
            }
        }
    }
    _table.clear();

    // The main attacker draws first, then the other attackers in seat order, the defender last.
    std::vector<Seat> drawOrder = _attackers;
    drawOrder.push_back(defender);
    for (const Seat seat : drawOrder) {
        SeatDraw draw{seat, {}, 0};
        auto& hand = _seats[seat].hand;
        // A hand that already has six or more cards, such as one that took a full table, draws
        // nothing but still gets an entry with an empty list.
        while (static_cast<int>(hand.size()) < kHandSize && !_deck.empty()) {
            const Card card = _deck.back();
            _deck.pop_back();
            hand.push_back(card);
            draw.cards.push_back(card);
            // The trump card has lain open since the deal, so whoever draws it is known to hold
            // it.
            if (card == _trump) {
                _seats[seat].known.Add(card);
            }
        }
        draw.totalCardsCount = static_cast<int>(hand.size());
        outcome.deck.draws.push_back(std::move(draw));
    }

    // With the deck empty, everyone who ran out of cards in this round leaves the game, sharing one position.
    if (_deck.empty()) {
        // Fixed before the loop so that all who leave now share it, while the counter still moves
        // once per player. If two go out together at position 1, both get 1 and the next to finish
        // gets 3.
        const int position = _nextPosition;
        for (Seat seat = 0; seat < SeatCount(); ++seat) {
            if (InGame(seat) && !HasCards(seat)) {
                _seats[seat].position = position;
                outcome.finished.push_back({seat, position});
                ++_nextPosition;
            }
        }
    }
    std::vector<Seat> holders;
    for (Seat seat = 0; seat < SeatCount(); ++seat) {
        if (InGame(seat)) {
            holders.push_back(seat);
        }
    }

    RoundEnd roundEnd{roundEndCase, defender, false, {}};
    if (holders.size() <= 1) {
        // The last player with cards takes the next position. The list is empty when all remaining
        // players ran out in the same round, and then they have already been placed above.
        if (!holders.empty()) {
            _seats[holders.front()].position = _nextPosition;
            outcome.finished.push_back({holders.front(), _nextPosition});
            ++_nextPosition;
        }
        _phase = RoundPhase::GameOver;
        _attackers.clear();
        roundEnd.gameEnded = true;
    } else {
        // After "bita" the defender attacks; after "collect" the player after the defender.
        const Seat from = roundEndCase == RoundEndCase::Bita ? defender : After(defender);
        _firstRound = false;
        ++_roundIndex;
        // Two or more seats are left and each holds cards by now, so a holder is found. The search
        // also steps over a seat that has just finished.
        StartRound(*FirstHolderFrom(from));
    }
    roundEnd.userPositions = Positions();
    outcome.roundEnd = std::move(roundEnd);
}

// Lists the cards that Check would accept in the current phase, so the rules in both have to
// change together. Pass and Take are not cards and do not appear here.
std::vector<PlayableCard> Game::ValidCards(Seat player) const {
    std::vector<PlayableCard> playable;
    if (IsOver() || player != _actor) {
        return playable;
    }
    const auto& hand = _seats[player].hand;
    switch (_phase) {
    case RoundPhase::Opening:
        for (const Card card : hand) {
            playable.push_back({card, {}, false});
        }
        break;
    case RoundPhase::Adding:
    case RoundPhase::AddingToTaker:
        if (static_cast<int>(_table.size()) < AttackLimit()) {
            for (const Card card : hand) {
                if (RankOnTable(card.rank)) {
                    playable.push_back({card, {}, false});
                }
            }
        }
        break;
    case RoundPhase::Defending:
        for (const Card card : hand) {
            // One card can offer both uses: it may pass the attack on and also beat one or more
            // open cards. It is listed if at least one use remains.
            PlayableCard option{card, {}, CanSwapWith(card)};
            for (const TableCard& pair : _table) {
                if (!pair.defendedBy && Beats(card, pair.card, _trump.suit)) {
                    option.targets.push_back(pair.card);
                }
            }
            if (option.canSwap || !option.targets.empty()) {
                playable.push_back(std::move(option));
            }
        }
        break;
    case RoundPhase::GameOver:
        break;
    }
    return playable;
}

std::optional<Move> Game::DefaultMove(Seat player) const {
    if (IsOver() || player != _actor) {
        return std::nullopt;
    }
    switch (_phase) {
    case RoundPhase::Opening: {
        const auto& hand = _seats[player].hand;
        // The hand cannot be empty here, since the opening attacker always holds cards. Among
        // cards of equal worth the first in hand order is taken.
        const Card lowest = *std::min_element(hand.begin(), hand.end(), [this](Card a, Card b) {
            return Worth(a, _trump.suit) < Worth(b, _trump.suit);
        });
        return Move::Attack(player, lowest);
    }
    case RoundPhase::Adding:
    case RoundPhase::AddingToTaker:
        return Move::Pass(player);
    case RoundPhase::Defending:
        return Move::Take(player);
    case RoundPhase::GameOver:
        break;
    }
    return std::nullopt;
}

PlayerView Game::ViewFor(Seat seat) const {
    PlayerView view;
    view.seat = seat;
    view.seatCount = SeatCount();
    // at() throws std::out_of_range for a seat that does not exist, before the unchecked lookups
    // below are reached.
    view.hand = _seats.at(seat).hand;
    view.handSizes.reserve(_seats.size());
    view.knownCards.reserve(_seats.size());
    for (Seat other = 0; other < SeatCount(); ++other) {
        view.handSizes.push_back(static_cast<int>(_seats[other].hand.size()));
        // The viewer's own entry stays empty because view.hand already lists those cards. For the
        // others only the public part of the hand is passed on, next to its size.
        view.knownCards.push_back(other == seat ? CardSet{} : _seats[other].known);
    }
    view.positions = Positions();
    view.table = _table;
    view.trump = _trump;
    view.trumpSuit = _trump.suit;
    view.deckCount = static_cast<int>(_deck.size());
    view.trumpInDeck = !_deck.empty();
    view.discarded = CardSet::Of(_discard);
    view.phase = _phase;
    view.turn = CurrentTurn();
    view.firstRound = _firstRound;
    view.attackLimit = AttackLimit();
    view.playable = ValidCards(seat);
    // For a seat that is not to act, both flags keep their defaults and the list of playable cards
    // is empty.
    if (!IsOver() && seat == _actor) {
        view.canPass = _phase == RoundPhase::Adding || _phase == RoundPhase::AddingToTaker;
        view.canTake = _phase == RoundPhase::Defending;
    }
    return view;
}

} // namespace cardroom::server::rules
