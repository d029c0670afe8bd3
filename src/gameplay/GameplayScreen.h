#pragma once

#include "engine/scenegraph/Event.h"
#include "engine/tween/Tween.h"
#include "ui/BaseView.h"

#include <glm/vec3.hpp>

#include <vector>

namespace cardroom::engine {
class Button;
class Text;
} // namespace cardroom::engine

namespace cardroom::lobby {
class OptionsView;
}

namespace cardroom::gameplay {

class BasePlayerView;
class BitaView;
class DeckView;
class IDeckView;
class IPlayerView;

// The gameplay screen: the player's seat and the opponents' seats, the deck and the discard pile, the options
// panel, the pass and take buttons, and the waiting pulse of the whole screen. References "mainPlayer",
// "players[i]" (in screen order), "deck", "bita", "options", "pass", "take" (Buttons) and optionally
// "passKey", "takeKey" (the keys' captions on the buttons); values "pulsatingScale" ((1.05, 1.05, 1.05)),
// "pulsatingDuration" (1 s).
class GameplayScreen : public ui::BaseView<> {
public:
    engine::Event<> OnPassButtonClick;
    engine::Event<> OnTakeButtonClick;

    ~GameplayScreen() override;

    IPlayerView& MainPlayer() const;
    const std::vector<IPlayerView*>& Players() const { return _players; }
    IDeckView& GetDeckView() const;
    lobby::OptionsView& OptionsView() const { return *_optionsView; }
    gameplay::BitaView& BitaView() const { return *_bitaView; }

    void SetPassButtonActive(bool isActive);
    void SetTakeButtonActive(bool isActive);
    bool IsPassButtonActive() const;
    bool IsTakeButtonActive() const;
    engine::Button& PassButton() const { return *_pass; }
    engine::Button& TakeButton() const { return *_take; }

    void Pulsate();
    void StopPulsating();
    bool IsPulsating() const { return _pulse.IsActive(); }

protected:
    void ConfigureView(engine::ComponentBuildContext& context) override;
    void AddListeners() override;

private:
    BasePlayerView* _mainPlayer = nullptr;
    std::vector<IPlayerView*> _players;
    DeckView* _deckView = nullptr;
    gameplay::BitaView* _bitaView = nullptr;
    lobby::OptionsView* _optionsView = nullptr;
    engine::Button* _pass = nullptr;
    engine::Button* _take = nullptr;
    glm::vec3 _pulsatingScale{1.05f, 1.05f, 1.05f};
    float _pulsatingDuration = 1.0f;
    engine::Ease _pulsatingEase = engine::Ease::InOutQuad;
    engine::Tween _pulse;
};

} // namespace cardroom::gameplay
