/*
 * Shows a currency value as text and animates larger changes with a tween. Show and CountTo set
 * the target, and the number reaches the text through Write, which also records it as the starting
 * point of the next count.
 */
#include "lobby/hud/CurrencyCounter.h"

#include <cstdlib>

#include "engine/canvas/Text.h"
#include "engine/scenegraph/Node.h"
#include "ui/widgets/TextUtils.h"

namespace cardroom::lobby {

CurrencyCounter::~CurrencyCounter() {
    // The tween's callbacks use this object, so it must not outlive it.
    _count.Kill();
}

void CurrencyCounter::Configure(engine::ComponentBuildContext& context) {
    _countDuration = context.Float("countDuration", _countDuration);
    context.Later([this](engine::ComponentBuildContext& later) { _icon = later.OptionalRef("icon"); });
}

void CurrencyCounter::OnCreated() {
    _text = GetNode().GetComponent<engine::Text>();
}

void CurrencyCounter::Show(int value) {
    _count.Kill();
    _target = value;
    Write(value);
}

void CurrencyCounter::CountTo(int value) {
    // Must be worked out before _target changes. From a resting 100, 101 is shown at once but 150
    // is counted. During a count even one step starts a new tween from the number shown. The wider
    // type keeps the difference from overflowing.
    const bool followsStep = std::abs(static_cast<long long>(value) - _target) <= 1 && !_count.IsPlaying();
    _target = value;
    if (followsStep || _countDuration <= 0.0f) {
        Show(value);
        return;
    }
    _count.Kill();
    _count = engine::Tween::To([this] { return _shown; }, [this](int shown) { Write(shown); }, value,
                               _countDuration)
                 .SetWriteEveryInteger(false)
                 .SetTarget(this);
}

void CurrencyCounter::Write(int value) {
    _shown = value;
    if (_text != nullptr) {
        _text->SetText(ui::TextUtils::NumberWithSpace(value));
    }
}

} // namespace cardroom::lobby
