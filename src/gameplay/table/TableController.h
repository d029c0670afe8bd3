#pragma once

#include "engine/di/Context.h"
#include "engine/di/Lifecycle.h"
#include "engine/reactive/Subscription.h"
#include "gameplay/table/TableSettings.h"
#include "match/records/TurnDataCard.h"
#include "match/records/ValidCardData.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cardroom::engine {
class ApplicationEvents;
class Resources;
class Scene;
} // namespace cardroom::engine

namespace cardroom::match {
class IGameplayModel;
}

namespace cardroom::session {
class IProfileModel;
}

namespace cardroom::gameplay {

class ICardPool;
class ICardView;
class TableCardsContainer;

// The table of the gameplay scene: follows the model's table and lays each new card into its place (from the
// hand, or from its opponent's seat), adds swap slots when the player may pass the attack on, raises the cards
// the player may beat, and forgets the row when a round ends. One per gameplay scene, made eagerly.
class TableController final : public engine::IInitializable, public engine::IDisposable {
public:
    static constexpr const char* CONFIG_PATH = "Configurations/TableConfiguration";

    CARDROOM_INJECT(match::IGameplayModel&, session::IProfileModel&, ICardPool&, engine::Resources&, engine::Scene&,
                    engine::ApplicationEvents&);
    TableController(match::IGameplayModel& model, session::IProfileModel& profile, ICardPool& cardPool,
                    engine::Resources& resources, engine::Scene& scene,
                    engine::ApplicationEvents& applicationEvents);
    ~TableController() override;
    TableController(const TableController&) = delete;
    TableController& operator=(const TableController&) = delete;

    // Loads the settings, makes the row, and follows the model once the card pool is ready.
    void Initialize() override;
    void Dispose() override;

    // Makes the listed attack cards (and, with canSwap, every swap slot) tappable and raised; they wobble
    // once raised.
    void HighlightTargetCards(const std::vector<std::string>& cardsToHighlight, bool canSwap);
    // Lowers every raised attack card and makes it untappable again.
    void UnHighlightTargetCards();
    // Takes every swap slot off the table.
    void RemoveSwapCards();
    // The window changed its size: the table's distances follow the new shape and the cards are laid again.
    void OnScreenResized();

    // For tests and tools.
    const TableSettings& Settings() const { return _settings; }
    TableCardsContainer& Container() const { return *_container; }

private:
    void OnTurnData(const std::shared_ptr<const std::vector<match::TurnDataCard>>& turnData);
    void OnValidCards(const std::vector<match::ValidCardData>& validCards);
    void OnRoundEnd();
    enum class CardRole { Attack, Defence };
    void LayCard(const std::string& code, CardRole role, const std::vector<match::TurnDataCard>& table);
    // Whether the gameplay screen has mapped the seats (the player's own first).
    bool AreSeatsUp();

    match::IGameplayModel& _model;
    session::IProfileModel& _profile;
    ICardPool& _cardPool;
    engine::Resources& _resources;
    engine::Scene& _scene;
    engine::ApplicationEvents& _applicationEvents;
    TableSettings _settings;
    std::unique_ptr<TableCardsContainer> _container;
    std::optional<std::vector<match::TurnDataCard>> _previousData;
    engine::DisposableGroup _subscriptions;
    engine::DisposableGroup _modelSubscriptions;
};

} // namespace cardroom::gameplay
