#pragma once

#include <optional>

#include "economy/rateus/RateUsSettings.h"
#include "engine/input/PointerHandlers.h"
#include "engine/render/Sprite.h"
#include "engine/scenegraph/Event.h"
#include "ui/Behaviour.h"

namespace cardroom::engine {
class Image;
}

namespace cardroom::economy {

// One star of the rate-us pop-up (index 0 is the leftmost). A click toggles it; the pointer leaving it while
// the primary button is held makes it not selected when the pointer moved left, selected when it moved
// right. Either way it shows its state's sprite and raises the shared OnStateChanged; SetState, used by the
// pop-up's controller, changes the look without raising anything.
//
// Template: {"type": "RateUsStarButton", "values": {"index": 0, "selectedSprite": "...",
// "notSelectedSprite": "..."}} on a node with an Image that takes raycasts.
class RateUsStarButton : public ui::Behaviour,
                         public engine::IPointerDownHandler,
                         public engine::IPointerClickHandler,
                         public engine::IPointerExitHandler {
public:
    // Shared by every star.
    static engine::Event<RateStarEventArgs> OnStateChanged;

    int Index() const { return _index; }
    SelectableState State() const { return _state; }
    void SetState(SelectableState state);

    void Configure(engine::ComponentBuildContext& context) override;

    void OnPointerDown(const engine::PointerEventData& data) override;
    void OnPointerClick(const engine::PointerEventData& data) override;
    void OnPointerExit(const engine::PointerEventData& data) override;

protected:
    void OnCreated() override;

private:
    void ChangeByPlayer(SelectableState state);

    int _index = 0;
    SelectableState _state = SelectableState::NotSelected;
    std::optional<engine::Sprite> _selectedSprite;
    std::optional<engine::Sprite> _notSelectedSprite;
    engine::Image* _image = nullptr;
};

} // namespace cardroom::economy
