/*
 * Runs the HUD's show and hide tweens from entries read out of the template. Both directions go
 * through Play and share one tween slot, so a new movement replaces the one under way.
 */
#include "lobby/hud/HudAnimator.h"

#include "ui/animation/EntryValues.h"

namespace cardroom::lobby {

HudAnimator::~HudAnimator() {
    _running.Kill();
}

void HudAnimator::Configure(engine::ComponentBuildContext& context) {
    _showEntry = ui::AnchoredPositionEntry::Read(ui::EntryValues(context, "showEntry"));
    _hideEntry = ui::AnchoredPositionEntry::Read(ui::EntryValues(context, "hideEntry"));
}

void HudAnimator::Show(ui::ViewCallback callback) {
    Play(_showEntry, std::move(callback));
}

void HudAnimator::Hide(ui::ViewCallback callback) {
    Play(_hideEntry, std::move(callback));
}

void HudAnimator::Play(const ui::AnchoredPositionEntry& entry, ui::ViewCallback callback) {
    // Stopped before the next tween is made, so that a show and a hide do not pull the HUD two
    // ways at once.
    _running.Kill();
    _running = entry.GetTween().OnComplete([callback = std::move(callback)] { ui::Invoke(callback); });
}

} // namespace cardroom::lobby
