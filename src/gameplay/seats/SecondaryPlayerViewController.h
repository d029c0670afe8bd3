#pragma once

#include "engine/di/Context.h"
#include "gameplay/seats/BasePlayerViewController.h"
#include "match/records/UserStatus.h"

namespace cardroom::engine {
class Texture;
}
namespace cardroom::session {
class IPictureDownload;
class ISettingsModel;
} // namespace cardroom::session

namespace cardroom::gameplay {

class ISecondaryPlayerView;

// An opponent's seat: the picture downloaded when a new player sits down, the cards count and the connection
// marks from the last mover's connection data, and the table flying to the seat when this opponent takes it.
// Its bubble follows the chat-messages setting.
class SecondaryPlayerViewController final : public BasePlayerViewController {
public:
    // What the seat needs of the cards when its player takes the table: the attack card and the defence card
    // (if any) of a table entry, as card views' nodes. Given by the gameplay scene (the card pool).
    class ICardFlights {
    public:
        virtual ~ICardFlights() = default;
        // Sends every card of `table` (the table the round ended on) to `seat` and shrinks it away there.
        virtual void FlyTableTo(engine::Node& seat, const match::TurnDataPtr& table) = 0;
    };

    CARDROOM_INJECT(match::IGameplayModel&, engine::TimerScheduler&, session::IPictureDownload&,
                    session::ISettingsModel&, ICardFlights&);
    SecondaryPlayerViewController(match::IGameplayModel& model, engine::TimerScheduler& timers,
                                  session::IPictureDownload& pictures, session::ISettingsModel& settings,
                                  ICardFlights& flights);

    void Initialize(IPlayerView& view) override;
    void UpdateInfo(const match::UserInfo& info) override;

    match::UserStatus Status() const { return _status; }

protected:
    bool ShowsMessages() const override;
    void OnDispose() override;

private:
    void OnGotProfileTexture(std::shared_ptr<engine::Texture> texture);
    void OnFailedToGetProfileTexture(const std::string& error);
    void OnRoundEnd(const match::RoundEndData& data, const match::TurnDataPtr& table);
    void OnConnectionData(const match::UserConnectionData& data);

    session::IPictureDownload& _pictures;
    session::ISettingsModel& _settings;
    ICardFlights& _flights;
    ISecondaryPlayerView* _secondaryView = nullptr;
    engine::Subscription _download;
    match::UserStatus _status = match::UserStatus::Connected;
};

} // namespace cardroom::gameplay
