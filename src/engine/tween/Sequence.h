#pragma once

#include "engine/tween/Tween.h"
#include "engine/tween/detail/SequenceCore.h"

namespace cardroom::engine {

// A sequence of tweens and callbacks on one timeline (see detail::SequenceCore for the placement rules). Its
// ease is linear unless one is set, and then warps the whole timeline. A sequence plays from the frame after
// it is made, so build it completely in that frame; placing into a started sequence is refused with a
// warning.
class Sequence : public detail::TweenHandle<Sequence> {
public:
    Sequence() = default;
    static Sequence Create();

    // At the current length plus the tween's delay.
    Sequence& Append(const Tween& tween);
    // At the insert time (the position of the last placement) plus the tween's delay.
    Sequence& Join(const Tween& tween);
    // At `atSeconds` plus the tween's delay.
    Sequence& Insert(float atSeconds, const Tween& tween);
    // A callback at the current length.
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atSeconds, std::function<void()> callback);
    // Sets the insert time to the current length, then lengthens the sequence.
    Sequence& AppendInterval(float seconds);
    // Moves everything placed so far later by `seconds`.
    Sequence& PrependInterval(float seconds);

    float Length() const;
    float InsertTime() const;

    operator Tween() const { return Tween(_core); }

private:
    detail::SequenceCore* Timeline() const { return static_cast<detail::SequenceCore*>(_core.get()); }
};

} // namespace cardroom::engine
