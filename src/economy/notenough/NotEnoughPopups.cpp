/*
 * Collects the pop-up's template references and forwards button clicks to the view's own events.
 * The deferred step in ConfigureView fills _buttons through HookButtons and Hook; AddListeners
 * connects only what is there by then, so it has to run afterwards.
 */
#include "economy/notenough/NotEnoughPopups.h"

#include "engine/canvas/Button.h"
#include "engine/canvas/RectTransform.h"

namespace cardroom::economy {

void NotEnoughCurrencyPopup::ConfigureView(engine::ComponentBuildContext& context) {
    context.Later([this](engine::ComponentBuildContext& later) {
        if (engine::Node* bounds = later.OptionalRef("mouseBounds")) {
            _mouseBounds = bounds->GetComponent<engine::RectTransform>();
        }
        HookButtons(later);
    });
}

void NotEnoughCurrencyPopup::Hook(engine::ComponentBuildContext& later, const char* key, engine::Event<>& event) {
    // A key the template lacks is skipped, leaving that event without a button.
    if (auto* button = later.OptionalRefComponent<engine::Button>(key)) {
        _buttons.push_back({button, &event});
    }
}

void NotEnoughCurrencyPopup::AddListeners() {
    for (const Hooked& hooked : _buttons) {
        hooked.button->OnClick.AddListener([event = hooked.event] { event->Invoke(); });
    }
}

} // namespace cardroom::economy
