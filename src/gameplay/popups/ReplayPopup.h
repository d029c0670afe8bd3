#pragma once

#include "engine/render/Sprite.h"
#include "engine/scenegraph/Event.h"
#include "ui/BaseView.h"

#include <vector>

namespace cardroom::engine {
class Button;
class Image;
class Text;
} // namespace cardroom::engine

namespace cardroom::gameplay {

// The replay offer: yes, no and a ten-second timer. References "yes", "no" (Buttons), "timerImage" (an Image,
// optional), "timerText" (a Text, optional: the seconds left when no pictures are given); values
// "timerSprite0" to "timerSprite9" (optional).
class ReplayPopup : public ui::BaseView<> {
public:
    engine::Event<> OnYes;
    engine::Event<> OnNo;

    void SetTimerSpriteByIndex(int index);
    int TimerIndex() const { return _timerIndex; }

protected:
    void ConfigureView(engine::ComponentBuildContext& context) override;
    void AddListeners() override;

private:
    engine::Button* _yesButton = nullptr;
    engine::Button* _noButton = nullptr;
    engine::Image* _timerImage = nullptr;
    engine::Text* _timerText = nullptr;
    std::vector<engine::Sprite> _timerSprites;
    int _timerIndex = 0;
};

// After this player's game, while the others still play: stay and watch, or leave the table. References
// "leave", "stay" (Buttons).
class StayorLeavePopup : public ui::BaseView<> {
public:
    engine::Event<> OnLeave;
    engine::Event<> OnStay;

protected:
    void ConfigureView(engine::ComponentBuildContext& context) override;
    void AddListeners() override;

private:
    engine::Button* _leaveButton = nullptr;
    engine::Button* _stayButton = nullptr;
};

} // namespace cardroom::gameplay
