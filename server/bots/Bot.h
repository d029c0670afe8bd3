#pragma once

#include "server/rules/Move.h"
#include "server/rules/PlayerView.h"
#include "server/rules/Random.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace cardroom::server::bots {

// How well a bot plays. Rooms use Normal unless told otherwise.
//   Easy:   a beginner: many decisions as Normal makes them, the others on a whim (a random attack card, a
//           random defence, a take or a pass for no reason). Normal: attacks with low non-trumps and keeps
//           trumps, defends with the cheapest card that beats,
//   passes the
//           attack on when that is cheaper than defending, takes when defending would cost too much.
//   Hard:   looks ahead: for each of its options it deals the cards it has not seen at random many times
//           over (worlds consistent with everything it saw: hand sizes, cards known taken, the discard pile,
//           the table) and plays each world out with Normal players, then takes the option that finishes
//           best on average. It never reads a hidden card; a budget of time and worlds bounds each move.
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
    // The share of an easy bot's decisions made on a whim.
    static constexpr double kEasyCarelessShare = 0.6;

    // `lookAhead`: how many games the hard bot plays out at most for one move (its strength and its cost).
    static constexpr int kDefaultLookAhead = 160;
    Bot(BotLevel level, std::uint64_t seed, int lookAhead = kDefaultLookAhead);

    BotLevel Level() const { return _level; }

    // The move for view.seat: when it is the seat's turn always one of the view's options (a playable card as
    // listed, Pass when view.canPass, Take when view.canTake); otherwise a Pass that the game refuses.
    rules::Move ChooseMove(const rules::PlayerView& view);

private:
    rules::Move Open(const rules::PlayerView& view);
    rules::Move Add(const rules::PlayerView& view);
    rules::Move Defend(const rules::PlayerView& view);
    rules::Move Search(const rules::PlayerView& view);
    static std::uint64_t PositionKey(const rules::PlayerView& view);
    // Whether this decision is made on a whim (Easy only).
    bool Careless();
    rules::Move Heuristic(const rules::PlayerView& view);

    BotLevel _level;
    rules::Random _random;
    int _lookAhead = kDefaultLookAhead;
    // How often the hard bot met each position (to leave a loop).
    std::unordered_map<std::uint64_t, int> _positionsSeen;
};

} // namespace cardroom::server::bots
