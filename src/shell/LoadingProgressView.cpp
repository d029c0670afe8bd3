/*
 * Turns progress values into the width of a bar and sequences the closing of the view. SetProgress
 * and Hide both move the bar through TweenBarTo, which owns the single bar tween. Hide continues
 * into PlayLogoThenClose, which waits for the logo timer, runs the caller's callback and
 * deactivates the node, leaving bar and progress reset for the next Show. Configure must have
 * resolved the bar and message before OnCreated, which refuses to go on without them.
 */
#include "shell/LoadingProgressView.h"
#include "engine/runtime/StartupTrace.h"

#include <algorithm>
#include <stdexcept>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Text.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scenegraph/Node.h"
#include "shell/LogoAnimation.h"
#include "ui/ISoundManager.h"

namespace cardroom::shell {

void LoadingProgressView::Configure(engine::ComponentBuildContext& context) {
    _startWidth = context.Float("startWidth", _startWidth);
    _endWidth = context.Float("endWidth", _endWidth);
    _duration = context.Float("duration", _duration);
    _minTime = context.Float("minTime", _minTime);
    context.Later([this](engine::ComponentBuildContext& later) {
        _progressTransform = &engine::RectTransform::Of(later.Ref("progress"));
        _messageText = &later.RefComponent<engine::Text>("message");
        _logoAnimation = later.OptionalRefComponent<LogoAnimation>("logo");
    });
}

void LoadingProgressView::OnCreated() {
    _canvas = GetNode().GetComponent<engine::Canvas>();
    if (_progressTransform == nullptr || _messageText == nullptr) {
        throw std::logic_error("LoadingProgressView on \"" + GetNode().Path() + "\" has no bar or message.");
    }
    // Only x carries progress; the height from the template is written back unchanged here and
    // wherever else the bar is resized.
    _progressTransform->SetSizeDelta({_startWidth, _progressTransform->SizeDelta().y});
}

void LoadingProgressView::Construct(ui::ISoundManager& soundManager, engine::FrameLoop& loop) {
    _soundManager = &soundManager;
    _loop = &loop;
}

float LoadingProgressView::Now() const {
    // Without a loop the clock stands at zero, so Hide sees no elapsed time and gives the bar the
    // full _minTime to finish.
    return _loop != nullptr ? static_cast<float>(_loop->Time().count()) : 0.0f;
}

bool LoadingProgressView::IsActive() const {
    return GetNode().ActiveSelf();
}

float LoadingProgressView::BarWidth() const {
    return _progressTransform->SizeDelta().x;
}

const std::string& LoadingProgressView::Message() const {
    return _messageText->GetText();
}

void LoadingProgressView::TweenBarTo(float width, float duration, std::function<void()> onComplete) {
    // The previous tween is killed first, because two running tweens would write the same width in
    // turn. The new one starts from the width the bar has at that moment, so a change of target
    // midway does not jump.
    _barTween.Kill();
    engine::RectTransform* bar = _progressTransform;
    _barTween = engine::Tween::To([bar] { return bar->SizeDelta().x; },
                                  [bar](float x) {
                                      bar->SetSizeDelta({x, bar->SizeDelta().y});
                                  },
                                  width, duration);
    if (onComplete) {
        _barTween.OnComplete(std::move(onComplete));
    }
}

void LoadingProgressView::SetProgress(float progress, const std::string& message) {
    _progress = progress;
    // Only the drawn width is clamped; _progress keeps the raw sum, which Increment adds to. With
    // the default widths, progress 0.5 aims at 112.4 + 431.6 * 0.5 = 328.2.
    const float clamped = std::clamp(progress, 0.0f, 1.0f);
    TweenBarTo(_startWidth + (_endWidth - _startWidth) * clamped, _duration);
    SetMessage(message);
}

void LoadingProgressView::SetMessage(const std::string& message) {
    _messageText->SetText(message);
}

void LoadingProgressView::Show() {
    // A repeated Show leaves _startTime alone, so the minimum display time counts from the first
    // one.
    if (IsActive()) {
        return;
    }
    GetNode().SetActive(true);
    if (_logoAnimation != nullptr) {
        _logoAnimation->SetAnimation(_logoStaticAnimationName);
    }
    _startTime = Now();
    engine::StartupTrace::Mark("loading view shown");
}

void LoadingProgressView::SetCanvasEnabled(bool isEnabled) {
    if (_canvas != nullptr) {
        _canvas->SetEnabled(isEnabled);
    }
}

void LoadingProgressView::Hide(std::function<void()> callback) {
    engine::StartupTrace::Mark("loading view hide");
    _barTween.Kill();
    const float remaining = _minTime - (Now() - _startTime);
    if (remaining <= 0.0f && BarWidth() >= _endWidth) {
        PlayLogoThenClose(std::move(callback));
        return;
    }
    // The bar covers its remaining way in whatever is left of the minimum time: with _minTime 1.0
    // and 0.4 seconds shown, it takes 0.6. Once the minimum has passed but the bar is short of its
    // end, it gets a fixed 0.5 seconds instead.
    TweenBarTo(_endWidth, remaining > 0.0f ? remaining : 0.5f,
               [this, callback = std::move(callback)]() mutable { PlayLogoThenClose(std::move(callback)); });
}

void LoadingProgressView::PlayLogoThenClose(std::function<void()> callback) {
    PlayLogoAnimation([this, callback = std::move(callback)] {
        // The callback runs while the view is still active, so whatever it sets up happens before
        // the view disappears.
        if (callback) {
            callback();
        }
        if (_logoAnimation != nullptr) {
            _logoAnimation->SetAnimation(_logoStaticAnimationName);
        }
        Deactivate();
    });
}

void LoadingProgressView::PlayLogoAnimation(std::function<void()> callback) {
    engine::StartupTrace::Mark("logo played");
    if (_soundManager != nullptr) {
        _soundManager->PlayLogoSound();
    }
    // Stays zero when the template has no logo, so the callback is then scheduled with no delay.
    float duration = 0.0f;
    if (_logoAnimation != nullptr) {
        _logoAnimation->SetAnimation(_logoAnimationName);
        duration = _logoAnimation->GetDuration(_logoAnimationName);
    }
    // No loop means no timer, so the callback runs inside this call instead of later.
    if (_loop == nullptr) {
        if (callback) {
            callback();
        }
        return;
    }
    _logoTimer = _loop->Timers().After(engine::Seconds(duration), [callback = std::move(callback)] {
        if (callback) {
            callback();
        }
    });
}

void LoadingProgressView::Deactivate() {
    engine::StartupTrace::Mark("loading view hidden");
    GetNode().SetActive(false);
    _barTween.Kill();
    // The node stays in memory for the next Show, which does not touch the bar; width and progress
    // therefore go back to their start here.
    _progressTransform->SetSizeDelta({_startWidth, _progressTransform->SizeDelta().y});
    _progress = 0.0f;
}

} // namespace cardroom::shell
