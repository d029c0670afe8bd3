/*
 * Draws a player's seat and holds the two tweens that animate it, one for the scale and one for
 * the loading spin. Configure reads plain values at once and defers the references to other nodes,
 * so the setters work only after that deferred step has run. Each tween is killed before its
 * successor starts, so that two never write to the same node. The opponent's variant adds
 * containers and connection marks, and switches whole groups of nodes on and off without touching
 * the picture's own active flag.
 */
#include "gameplay/seats/BasePlayerView.h"

#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/scenegraph/Node.h"
#include "gameplay/seats/PlayerMessageBubble.h"
#include "gameplay/seats/PlayerTurnTimer.h"

#include <stdexcept>

namespace cardroom::gameplay {

BasePlayerView::~BasePlayerView() {
    // Both tweens write through raw node pointers, so they must not outlive the seat.
    _scale.Kill();
    _spin.Kill();
}

void BasePlayerView::Configure(engine::ComponentBuildContext& context) {
    // The member's current value is passed as the fallback, so a seat that sets nothing keeps the
    // default from the header.
    _scaleAnimationDuration = context.Float("scaleAnimationDuration", _scaleAnimationDuration);
    _normalScale = context.Vec3("normalScale", _normalScale);
    _activeScale = context.Vec3("activeScale", _activeScale);
    _loadingAnimationDuration = context.Float("loadingAnimationDuration", _loadingAnimationDuration);
    context.Later([this](engine::ComponentBuildContext& later) {
        _nameText = &later.RefComponent<engine::Text>("name");
        _levelText = &later.RefComponent<engine::Text>("level");
        _picture = &later.RefComponent<engine::RawImage>("picture");
        _attackTimer = &later.RefComponent<PlayerTurnTimer>("attackTimer");
        _defenceTimer = &later.RefComponent<PlayerTurnTimer>("defenceTimer");
        _loading = &later.Ref("loading");
        _bubble = &later.RefComponent<PlayerMessageBubble>("bubble");
    });
}

void BasePlayerView::OnCreated() {
    // These three are handed out as references by the accessors, so a null one is reported here
    // with the seat's path rather than at its first use.
    if (_attackTimer == nullptr || _defenceTimer == nullptr || _bubble == nullptr) {
        throw std::logic_error("The seat \"" + GetNode().Path() + "\" lacks a timer or its bubble.");
    }
}

void BasePlayerView::OnPointerClick(const engine::PointerEventData& data) {
    (void)data;
    _onClick.Invoke();
}

void BasePlayerView::SetName(const std::string& text) {
    _nameText->SetText(text);
}

void BasePlayerView::SetLevel(const std::string& text) {
    _levelText->SetText(text);
}

void BasePlayerView::SetProfilePicture(std::shared_ptr<engine::Texture> texture) {
    // A null texture changes nothing: the current picture and its visibility stay.
    // DestroyProfileTexture is the way to clear it.
    if (!texture) {
        return;
    }
    _picture->GetNode().SetActive(true);
    _picture->SetTexture(std::move(texture));
}

void BasePlayerView::DestroyProfileTexture() {
    // Only the texture goes; the node's active flag stays, so IsPictureShown may still be true
    // while HasProfileTexture is false.
    _picture->SetTexture(nullptr);
}

void BasePlayerView::SetProfilePictureEnabled(bool isEnabled) {
    _picture->GetNode().SetActive(isEnabled);
}

void BasePlayerView::ScaleTo(const glm::vec3& scale) {
    // The new tween reads its start from the node, so a reversal goes on from the size reached.
    // ScaleDown at 1.15 on the way to 1.3 shrinks from 1.15 to 1, again over the full duration.
    _scale.Kill();
    engine::Node* node = &GetNode();
    _scale = engine::Tween::To([node] { return node->LocalScale(); },
                               [node](const glm::vec3& value) { node->SetLocalScale(value); }, scale,
                               _scaleAnimationDuration)
                 .SetEase(_scaleEase);
}

void BasePlayerView::ShowLoading() {
    _loading->SetActive(true);
    _spin.Kill();
    engine::Node* node = _loading;
    // One turn of 360 degrees about z takes 0.5 s by default, which makes two turns a second.
    // Linear easing keeps the speed even across the seam between turns, and -1 repeats the turn
    // until the tween is killed.
    _spin = engine::Tween::ToEuler([node] { return node->LocalEulerAngles(); },
                                   [node](const glm::vec3& value) { node->SetLocalEulerAngles(value); },
                                   glm::vec3(0.0f, 0.0f, 360.0f), _loadingAnimationDuration,
                                   engine::RotateMode::FullTurn)
                .SetEase(engine::Ease::Linear)
                .SetLoops(-1);
}

void BasePlayerView::HideLoading() {
    // The spin is stopped before the angle is reset, else its next step would overwrite the zero.
    // The next ShowLoading then starts upright.
    _spin.Kill();
    _loading->SetLocalEulerAngles(glm::vec3(0.0f));
    _loading->SetActive(false);
}

void BasePlayerView::KillTweens() {
    _scale.Kill();
    _spin.Kill();
    // The timers and the bubble run tweens of their own, which the destructor does not stop. The
    // loading image stays active here; only HideLoading hides it.
    _attackTimer->KillTweens();
    _defenceTimer->KillTweens();
    _bubble->KillTweens();
}

const std::string& BasePlayerView::Name() const {
    return _nameText->GetText();
}

const std::string& BasePlayerView::Level() const {
    return _levelText->GetText();
}

bool BasePlayerView::IsLoadingShown() const {
    return _loading->ActiveSelf();
}

bool BasePlayerView::IsPictureShown() const {
    return _picture->GetNode().ActiveSelf();
}

bool BasePlayerView::HasProfileTexture() const {
    return _picture->GetTexture() != nullptr;
}

void SecondaryPlayerView::Configure(engine::ComponentBuildContext& context) {
    BasePlayerView::Configure(context);
    context.Later([this](engine::ComponentBuildContext& later) {
        // These four may be missing from a layout, and SetShown then skips the null pointer. The
        // other three are required.
        _nameContainer = later.OptionalRef("nameContainer");
        _levelContainer = later.OptionalRef("levelContainer");
        _pictureContainer = later.OptionalRef("pictureContainer");
        _flag = later.OptionalRef("flag");
        _disconnected = &later.Ref("disconnected");
        _leftGame = &later.Ref("leftGame");
        _cardsCount = &later.RefComponent<engine::Text>("cardsCount");
    });
}

void SecondaryPlayerView::SetShown(engine::Node* node, bool shown) {
    if (node != nullptr) {
        node->SetActive(shown);
    }
}

void SecondaryPlayerView::SetCardsCount(const std::string& text) {
    _cardsCount->SetText(text);
}

void SecondaryPlayerView::SetName(const std::string& text) {
    // Setting a name brings its container back after ShowLeftGameView hid it; SetLevel does the
    // same for the level.
    SetShown(_nameContainer, true);
    BasePlayerView::SetName(text);
}

void SecondaryPlayerView::SetLevel(const std::string& text) {
    SetShown(_levelContainer, true);
    BasePlayerView::SetLevel(text);
}

void SecondaryPlayerView::ShowDisconnectedView() {
    // Only the picture gives way to the mark; flag, name and level stay as they were.
    SetShown(_disconnected, true);
    SetShown(_pictureContainer, false);
}

void SecondaryPlayerView::ShowLeftGameView() {
    SetShown(_pictureContainer, false);
    SetShown(_flag, false);
    SetShown(_nameContainer, false);
    SetShown(_levelContainer, false);
    SetShown(_disconnected, false);
    SetShown(_leftGame, true);
}

void SecondaryPlayerView::ShowNormalView() {
    // Undoes both the disconnected and the left-game view, so it can follow either of them.
    SetShown(_pictureContainer, true);
    SetShown(_flag, true);
    SetShown(_nameContainer, true);
    SetShown(_levelContainer, true);
    SetShown(_disconnected, false);
    SetShown(_leftGame, false);
}

const std::string& SecondaryPlayerView::CardsCount() const {
    return _cardsCount->GetText();
}

bool SecondaryPlayerView::IsDisconnectedShown() const {
    return _disconnected->ActiveSelf();
}

bool SecondaryPlayerView::IsLeftGameShown() const {
    return _leftGame->ActiveSelf();
}

} // namespace cardroom::gameplay
