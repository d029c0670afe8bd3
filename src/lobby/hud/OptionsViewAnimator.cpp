/*
 * Plays the radial menu's show and hide animations as one sequence built anew at each call.
 * Configure reads the entries and the delay, Show and Hide place the tweens at the times ShowStart
 * and HideStart compute, and SetGroup makes the menu visible and clickable or neither. The group
 * goes on before the show starts and off only after the hide has completed.
 */
#include "lobby/hud/OptionsViewAnimator.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/scenegraph/Node.h"
#include "ui/animation/EntryValues.h"

namespace cardroom::lobby {

OptionsViewAnimator::~OptionsViewAnimator() {
    // The hide sequence's completion handler captures this, so the sequence must not outlive the
    // animator.
    _sequence.Kill();
}

void OptionsViewAnimator::Configure(engine::ComponentBuildContext& context) {
    for (std::size_t i = 0; i < ui::EntryValues::Count(context, "buttonsShowAnimations"); ++i) {
        _buttonsShowAnimations.push_back(
            ui::AnchoredPositionEntry::Read(ui::EntryValues(context, "buttonsShowAnimations", i)));
    }
    for (std::size_t i = 0; i < ui::EntryValues::Count(context, "buttonsHideAnimations"); ++i) {
        _buttonsHideAnimations.push_back(
            ui::AnchoredPositionEntry::Read(ui::EntryValues(context, "buttonsHideAnimations", i)));
    }
    // This one flag covers both circle entries: without "circleShowEntry" the hide entry is not
    // read either, and both animations leave the circle out.
    _hasCircle = context.Has("circleShowEntry");
    if (_hasCircle) {
        _circleShowEntry = ui::SizeDeltaEntry::Read(ui::EntryValues(context, "circleShowEntry"));
        _circleHideEntry = ui::SizeDeltaEntry::Read(ui::EntryValues(context, "circleHideEntry"));
    }
    _buttonsMoveDelay = context.Float("buttonsMoveDelay", _buttonsMoveDelay);
    context.Later([this](engine::ComponentBuildContext& later) {
        _canvasGroup = later.OptionalRefComponent<engine::CanvasGroup>("canvasGroup");
    });
}

void OptionsViewAnimator::OnCreated() {
    if (_canvasGroup == nullptr) {
        _canvasGroup = GetNode().GetComponent<engine::CanvasGroup>();
    }
}

// The gaps grow by one delay per button. With a circle of 0.2 and a delay of 0.05, buttons 0 to 3
// start at 0.2, 0.25, 0.35 and 0.5.
float OptionsViewAnimator::ShowStart(float circleDuration, float delay, int i) {
    return circleDuration + delay * static_cast<float>(i * (i + 1)) / 2.0f;
}

float OptionsViewAnimator::HideStart(float delay, int i, int buttonCount) {
    // Counts from the end, so the last button goes first. With five buttons and a delay of 0.05,
    // button 4 starts at 0, button 3 at 0.05 and button 0 at 0.5.
    const int k = buttonCount - 1 - i;
    return delay * static_cast<float>(k * (k + 1)) / 2.0f;
}

void OptionsViewAnimator::SetGroup(bool enabled) {
    if (_canvasGroup != nullptr) {
        _canvasGroup->SetAlpha(enabled ? 1.0f : 0.0f);
        _canvasGroup->SetBlocksRaycasts(enabled);
        _canvasGroup->SetInteractable(enabled);
    }
}

void OptionsViewAnimator::Show() {
    SetGroup(true);
    // Stops a hide still under way, so that two sequences do not move the same buttons.
    _sequence.Kill();
    _sequence = engine::Sequence::Create();
    float circle = 0.0f;
    if (_hasCircle) {
        _sequence.Insert(0.0f, _circleShowEntry.GetTween());
        circle = _circleShowEntry._duration;
    }
    for (std::size_t i = 0; i < _buttonsShowAnimations.size(); ++i) {
        _sequence.Insert(ShowStart(circle, _buttonsMoveDelay, static_cast<int>(i)),
                         _buttonsShowAnimations[i].GetTween());
    }
}

void OptionsViewAnimator::Hide() {
    _sequence.Kill();
    _sequence = engine::Sequence::Create();
    const int count = static_cast<int>(_buttonsHideAnimations.size());
    for (int i = 0; i < count; ++i) {
        _sequence.Insert(HideStart(_buttonsMoveDelay, i, count),
                         _buttonsHideAnimations[static_cast<std::size_t>(i)].GetTween());
    }
    if (_hasCircle) {
        // Button 0 is the last to leave, so its start time is the circle's too; with no buttons
        // the circle closes at once.
        _sequence.Insert(count > 0 ? HideStart(_buttonsMoveDelay, 0, count) : 0.0f,
                         _circleHideEntry.GetTween());
    }
    _sequence.OnComplete([this] { SetGroup(false); });
}

} // namespace cardroom::lobby
