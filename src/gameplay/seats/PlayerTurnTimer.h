#pragma once

#include "engine/tween/Tween.h"
#include "ui/Behaviour.h"

namespace cardroom::engine {
class Image;
}

namespace cardroom::gameplay {

// A move timer: one filled image whose fill amount (0 to 1) shows the elapsed part of the move time. The
// image is the one on the timer's own node, or the reference "image".
class PlayerTurnTimer : public ui::Behaviour {
public:
    ~PlayerTurnTimer() override;

    void Enable();
    void SetFillAmount(float amount);
    // Stops a running fill, then fills to 1 over `durationSeconds`, linearly.
    void StartTimer(float durationSeconds);
    // Stops a running fill and shows the timer full.
    void FillTimer();
    // Stops a running fill, empties the timer and hides it.
    void Disable();
    void KillTweens() { _fill.Kill(); }

    float FillAmount() const;
    bool IsEnabled() const;
    bool IsRunning() const { return _fill.IsPlaying(); }

    void Configure(engine::ComponentBuildContext& context) override;

protected:
    void OnCreated() override;

private:
    engine::Image* _image = nullptr;
    engine::Tween _fill;
};

} // namespace cardroom::gameplay
