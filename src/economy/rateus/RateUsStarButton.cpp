/*
 * Turns clicks and horizontal drags on a star into a selected or cleared state, shown by swapping
 * the image's sprite. Player input goes through ChangeByPlayer, which raises the shared event;
 * code that adjusts neighbouring stars calls SetState and stays silent, which keeps one change
 * from setting off another.
 */
#include "economy/rateus/RateUsStarButton.h"

#include "engine/canvas/Image.h"
#include "engine/input/InputSystem.h"
#include "engine/scenegraph/Node.h"
#include "engine/scenegraph/World.h"

namespace cardroom::economy {

engine::Event<RateStarEventArgs> RateUsStarButton::OnStateChanged;

void RateUsStarButton::Configure(engine::ComponentBuildContext& context) {
    _index = context.Int("index", _index);
    if (context.Has("selectedSprite")) {
        _selectedSprite = context.SpriteValue("selectedSprite");
    }
    if (context.Has("notSelectedSprite")) {
        _notSelectedSprite = context.SpriteValue("notSelectedSprite");
    }
}

void RateUsStarButton::OnCreated() {
    _image = GetNode().GetComponent<engine::Image>();
    // Draws the starting state, including one set before the image was known.
    SetState(_state);
}

void RateUsStarButton::SetState(SelectableState state) {
    _state = state;
    const std::optional<engine::Sprite>& sprite =
        state == SelectableState::Selected ? _selectedSprite : _notSelectedSprite;
    // The state is stored even when there is no image or sprite to show it.
    if (_image != nullptr && sprite) {
        _image->SetSprite(*sprite);
    }
}

void RateUsStarButton::ChangeByPlayer(SelectableState state) {
    SetState(state);
    // Raised after SetState, so listeners already find this star in its new state. It is raised
    // even if the state did not change: dragging right off a lit star still lights those to its
    // left.
    OnStateChanged.Invoke(RateStarEventArgs{state, _index});
}

void RateUsStarButton::OnPointerDown(const engine::PointerEventData&) {
    // Taking the press makes the star the target of the click.
}

void RateUsStarButton::OnPointerClick(const engine::PointerEventData&) {
    ChangeByPlayer(_state == SelectableState::Selected ? SelectableState::NotSelected
                                                       : SelectableState::Selected);
}

void RateUsStarButton::OnPointerExit(const engine::PointerEventData& data) {
    // A purely vertical exit has no direction to read, so it changes nothing.
    if (!GetNode().GetWorld().Input().IsPrimaryButtonHeld() || data.delta.x == 0.0f) {
        return;
    }
    ChangeByPlayer(data.delta.x < 0.0f ? SelectableState::NotSelected : SelectableState::Selected);
}

} // namespace cardroom::economy
