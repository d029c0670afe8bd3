/*
 * Holds the references of the gameplay screen, forwards its two buttons as events and runs the
 * waiting pulse. ConfigureView has to finish its deferred part before the accessors or
 * AddListeners are used, since they dereference the pointers it fills.
 */
#include "gameplay/GameplayScreen.h"

#include "engine/canvas/Button.h"
#include "engine/scenegraph/Node.h"
#include "engine/tween/Sequence.h"
#include "gameplay/deck/BitaView.h"
#include "gameplay/deck/DeckView.h"
#include "gameplay/seats/BasePlayerView.h"
#include "lobby/hud/OptionsView.h"

namespace cardroom::gameplay {

GameplayScreen::~GameplayScreen() {
    // The pulse loops without end and writes to the root node through a raw pointer, so it must
    // stop before the screen goes.
    _pulse.Kill();
}

void GameplayScreen::ConfigureView(engine::ComponentBuildContext& context) {
    _pulsatingScale = context.Vec3("pulsatingScale", _pulsatingScale);
    _pulsatingDuration = context.Float("pulsatingDuration", _pulsatingDuration);
    // Plain values are read at once, while references to other components are resolved in this
    // deferred step; until it runs the pointers are null.
    context.Later([this](engine::ComponentBuildContext& later) {
        _mainPlayer = &later.RefComponent<BasePlayerView>("mainPlayer");
        // Indices are tried from 0 up to the first one missing, so a template with players[0],
        // players[1] and players[3] yields two seats. A node without a SecondaryPlayerView is
        // skipped without ending the search.
        for (int i = 0;; ++i) {
            engine::Node* seat = later.OptionalRef("players[" + std::to_string(i) + "]");
            if (seat == nullptr) {
                break;
            }
            if (auto* view = seat->GetComponent<SecondaryPlayerView>()) {
                _players.push_back(view);
            }
        }
        _deckView = &later.RefComponent<DeckView>("deck");
        _bitaView = &later.RefComponent<gameplay::BitaView>("bita");
        _optionsView = &later.RefComponent<lobby::OptionsView>("options");
        _pass = &later.RefComponent<engine::Button>("pass");
        _take = &later.RefComponent<engine::Button>("take");
    });
}

void GameplayScreen::AddListeners() {
    _pass->OnClick.AddListener([this] { OnPassButtonClick.Invoke(); });
    _take->OnClick.AddListener([this] { OnTakeButtonClick.Invoke(); });
}

IDeckView& GameplayScreen::GetDeckView() const {
    return *_deckView;
}

IPlayerView& GameplayScreen::MainPlayer() const {
    return *_mainPlayer;
}

void GameplayScreen::SetPassButtonActive(bool isActive) {
    _pass->GetNode().SetActive(isActive);
}

void GameplayScreen::SetTakeButtonActive(bool isActive) {
    _take->GetNode().SetActive(isActive);
}

bool GameplayScreen::IsPassButtonActive() const {
    return _pass->GetNode().ActiveSelf();
}

bool GameplayScreen::IsTakeButtonActive() const {
    return _take->GetNode().ActiveSelf();
}

// One cycle grows for 0.45, holds for 0.1, shrinks for 0.45 and holds for 0.1 of the duration, so
// with the default of 1 s it lasts 1.1 s. The old pulse is killed first, or two loops would write
// the same scale.
void GameplayScreen::Pulsate() {
    _pulse.Kill();
    engine::Node* root = &GetNode();
    auto scaleTo = [root, this](const glm::vec3& scale) {
        return engine::Tween::To([root] { return root->LocalScale(); },
                                 [root](const glm::vec3& s) { root->SetLocalScale(s); }, scale,
                                 0.45f * _pulsatingDuration)
            .SetEase(_pulsatingEase);
    };
    engine::Sequence sequence = engine::Sequence::Create();
    sequence.Append(scaleTo(_pulsatingScale));
    sequence.AppendInterval(0.1f * _pulsatingDuration);
    sequence.Append(scaleTo(glm::vec3(1.0f)));
    sequence.AppendInterval(0.1f * _pulsatingDuration);
    engine::Tween looping = sequence;
    // -1 repeats the sequence until it is killed.
    looping.SetLoops(-1);
    _pulse = looping;
}

void GameplayScreen::StopPulsating() {
    _pulse.Kill();
    // Killing the tween can leave the root at a scale between 1 and the peak, so the normal size
    // is restored by hand.
    GetNode().SetLocalScale(glm::vec3(1.0f));
}

} // namespace cardroom::gameplay
