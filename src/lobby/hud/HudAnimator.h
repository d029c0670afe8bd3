#pragma once

#include "engine/tween/Tween.h"
#include "ui/BaseViewAnimator.h"
#include "ui/animation/AnchoredPositionEntry.h"

namespace cardroom::lobby {

// The HUD slides in and out: "showEntry" and "hideEntry" are anchored-position entries (their targets
// default to the animator's node).
class HudAnimator : public ui::BaseViewAnimator {
public:
    ~HudAnimator() override;

    void Show(ui::ViewCallback callback) override;
    void Hide(ui::ViewCallback callback) override;

    void Configure(engine::ComponentBuildContext& context) override;

private:
    void Play(const ui::AnchoredPositionEntry& entry, ui::ViewCallback callback);

    ui::AnchoredPositionEntry _showEntry;
    ui::AnchoredPositionEntry _hideEntry;
    engine::Tween _running;
};

} // namespace cardroom::lobby
