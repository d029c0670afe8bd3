#pragma once

#include "server/rules/Move.h"
#include "server/rules/PlayerView.h"
#include "server/rules/Random.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace cardroom::server::bots {

// How well a bot plays. Rooms use Normal unless told otherwise.
//   Easy:   plays legal but careless moves: random attack cards, random defences, takes on a whim, passes a
//   lot. Normal: attacks with low non-trumps and keeps trumps, defends with the cheapest card that beats,
//   passes the
//           attack on when that is cheaper than defending, takes when defending would cost too much.
//   Hard:   plays like Normal and also counts cards (what it saw taken and discarded): it adds cards the
//           defender is unlikely to beat and adds more freely, opens with ranks the defender is unlikely to
//           pass on, and once the deck is gone leads with cards the defender cannot beat and sheds its trumps
//           too.
enum class BotLevel { Easy, Normal, Hard };

inline constexpr BotLevel kDefaultBotLevel = BotLevel::Normal;

// "easy", "normal", "hard".
std::string_view BotLevelName(BotLevel level);
std::optional<BotLevel> ParseBotLevel(std::string_view name);

// A computer player. It sees only a PlayerView (public information, its own hand, what was played, taken and
// discarded) and answers with one of the options that view lists, so it plays by exactly the rules and the
// knowledge a person has. Deterministic: the same level, seed and sequence of views give the same moves.
class Bot {
public:
    Bot(BotLevel level, std::uint64_t seed);

    BotLevel Level() const { return _level; }

    // The move for view.seat: when it is the seat's turn always one of the view's options (a playable card as
    // listed, Pass when view.canPass, Take when view.canTake); otherwise a Pass that the game refuses.
    rules::Move ChooseMove(const rules::PlayerView& view);

private:
    rules::Move Open(const rules::PlayerView& view);
    rules::Move Add(const rules::PlayerView& view);
    rules::Move Defend(const rules::PlayerView& view);

    BotLevel _level;
    rules::Random _random;
};

} // namespace cardroom::server::bots
