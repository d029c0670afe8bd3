#pragma once

#include "autoplay/AutoplayOptions.h"
#include "autoplay/MatchChecks.h"
#include "autoplay/MovePolicy.h"
#include "autoplay/Screens.h"
#include "engine/reactive/Subscription.h"
#include "engine/runtime/Lifetime.h"
#include "match/IGameplayModel.h"
#include "match/records/PlayedCardType.h"
#include "match/records/TurnDataCard.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace cardroom::engine {
class FrameLoop;
class Node;
class World;
} // namespace cardroom::engine
namespace cardroom::gameplay {
class CardPool;
}

namespace cardroom::autoplay {

class AutoplayBackend;
class RunStatistics;

// The client plays itself, the way a player would: from a cold start (the language and login screens, or
// the stored sign-in) to the lobby, a table, whole matches and back to the lobby. Every action is a pointer
// tap at the screen position where the card, target or button is drawn, delivered through the engine's input
// routing; every move is chosen from the server's playable cards. Between the taps it compares what the
// screen shows, the gameplay model and the server's own messages, and it stops at the first fault: a screen
// that does not appear in time, a tap that reaches something else or nothing, an exception that reaches the
// frame loop, a table, hand or result that differs. Main thread only; Run() drives the frame loop itself.
class Autoplay {
public:
    Autoplay(engine::World& world, engine::FrameLoop& loop, AutoplayBackend& backend, RunStatistics& statistics,
             AutoplayHost host, AutoplayOptions options);
    ~Autoplay();
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    // Plays the run; true when it ended in the lobby after the last match without a fault.
    bool Run();

    int Matches() const { return _matches; }
    int Moves() const { return _moves; }
    const std::vector<std::string>& Faults() const { return _faults; }
    const std::vector<std::string>& Warnings() const { return _warnings; }
    // "autoplay: 3 matches, 96 moves, 0 faults"
    std::string SummaryLine() const;

    // Called with a line of progress (a match over, its figures); empty: silent.
    void OnProgress(std::function<void(const std::string&)> progress) { _progress = std::move(progress); }

private:
    struct PendingMove;

    // Steps of the run; each returns false after recording a fault.
    bool SignIn();
    // Pop-ups the game opens by itself in the lobby (a gift to claim, a level-up, the rate-us offer) are
    // answered as a player would, until none is left.
    bool AnswerLobbyPopups();
    // An open pop-up of the lobby that finished opening and is not `except` (null when none); whether a pop-up
    // is open or queued at all.
    engine::Node* ForeignLobbyPopup(const std::string& except, bool& popupsPending);
    // One answer to the pop-up, not sooner than a while after the last (it needs time to close).
    bool AnswerPopup(engine::Node& popup);
    bool VisitLobbyPanels();
    // The wheel, when a spin is due: the HUD's button, a drag of the sword, the prize or the store's offer.
    bool VisitWheel();
    bool TopUpGold();
    bool ChooseTable();
    // The HUD's gold counter shows the profile's gold (once its count has run).
    bool CheckHudGold();
    bool PlayMatch();
    bool AfterMatch(bool playOn);
    bool SendSmiley();

    // Runs frames until the condition holds; a fault (recorded by then or on time-out) ends it with false.
    bool RunUntil(const std::function<bool()>& condition, std::chrono::milliseconds bound,
                  const std::string& whatIsAwaited);
    // Taps `path` of the shown view `view` once a press there reaches it; a fault names the view, the point
    // and what the press reaches instead when it stays covered or away for the tap bound.
    bool TapButton(const std::string& view, const std::string& path);
    // One attempt: queues the tap when a press reaches the node now.
    bool TryTap(const engine::Node& node, float searchRadius = 0.0f);
    // The view when it is shown and has finished opening (its show animation has ended), else null.
    engine::Node* OpenView(const std::string& view);
    bool WaitForView(const std::string& view);
    bool WaitUntilClosed(const std::string& view);
    void WaitForFrames(int frames);

    // The match.
    match::IGameplayModel* Model() const;
    gameplay::CardPool* Pool() const;
    void AttachMatch(match::IGameplayModel& model);
    void DetachMatch();
    void StepMatch();
    bool CardsAtRest();
    void CheckScreen();
    void ChooseMove();
    void BeginMove(match::PlayedCardType type, std::string card, std::string target);
    void ContinueMove();
    bool TapFirst();
    bool NeedsSecondTap() const;
    std::string PickedCard() const;

    // The server's messages, on the main thread right after the game service applied them.
    // `arrived`: when the message reached the client (its transport thread).
    void OnRawEvent(int eventId, const std::string& rawData, std::chrono::steady_clock::time_point arrived);
    void CheckPlayedCard(const std::string& rawData, std::chrono::steady_clock::time_point arrived);
    void CheckGetCards(const std::string& rawData);
    void CheckGameEnd(const std::string& rawData);
    void OnOwnMoveWritten(const match::PlayBodyPtr& body);

    bool TapBesideViews();
    // A finding that does not end the run (printed as progress, kept in Warnings()).
    void Warning(std::string text);
    void Fault(std::string text);
    bool HasFault() const { return !_faults.empty(); }
    void Progress(const std::string& line) const;

    engine::World& _world;
    engine::FrameLoop& _loop;
    AutoplayBackend& _backend;
    RunStatistics& _statistics;
    Screens _screens;
    AutoplayOptions _options;
    MovePolicy _policy;
    std::function<void(const std::string&)> _progress;
    std::string _userId;

    int _matches = 0;
    int _moves = 0;
    std::vector<std::string> _faults;
    std::vector<std::string> _warnings;

    // The match in progress.
    match::IGameplayModel* _model = nullptr;
    engine::DisposableGroup _matchSubscriptions;
    match::NextUserDataPtr _validCardsFor;
    match::NextUserDataPtr _actedOn;
    int _framesOnTurn = 0;
    std::unique_ptr<PendingMove> _pending;
    ServerHand _serverHand;
    bool _gameEnded = false;
    bool _roundEndedTheGame = false;
    bool _resumed = false;
    bool _smileyDue = false;
    int _movesThisMatch = 0;
    // The cards each player holds, as the server last said with that player's move.
    std::map<std::string, int> _cardsCounts;
    CardMotion _cardMotion;
    int _framesAtRest = 0;
    int _screenMismatchFrames = 0;
    std::uint64_t _lastAnswerFrame = 0;

    // Views whose opening has ended since they were last seen hidden.
    std::set<std::string> _opened;
    std::uint64_t _viewShownListener = 0;
    engine::DisposableGroup _subscriptions;
    engine::Lifetime _lifetime;
};

} // namespace cardroom::autoplay
