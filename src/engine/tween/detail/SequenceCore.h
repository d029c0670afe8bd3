#pragma once

#include "engine/tween/detail/TweenCore.h"

#include <functional>
#include <memory>
#include <vector>

namespace cardroom::engine::detail {

// A timeline of placed tweens and callbacks. It has a length and an insert time, both 0 when it is made.
// Appending places at the length plus the tween's delay, joining at the insert time plus the delay, inserting
// at p plus the delay; a callback is placed at the length; an interval of x sets the insert time to the
// length and then lengthens the sequence by x. Every placement sets the insert time to the position it used.
// A nested sequence's delay becomes a pause at its own start. A tween can be placed once; a second placement
// is ignored.
class SequenceCore final : public TweenCore {
public:
    SequenceCore() { ease = Ease::Linear; }

    float CycleDuration() const override { return length; }
    bool IsSequence() const override { return true; }

    bool Insert(const std::shared_ptr<TweenCore>& tween, float at, const char* what);
    bool InsertCallback(float at, std::function<void()> callback, const char* what);
    bool AppendInterval(float seconds);
    bool PrependInterval(float seconds);
    void Rewind() override;
    void ReleaseParts();

    struct Part {
        std::shared_ptr<TweenCore> tween; // or a callback
        std::function<void()> callback;
        float start = 0.0f;
        float end = 0.0f;
    };
    const std::vector<Part>& Parts() const { return _parts; }

    float length = 0.0f;
    float insertTime = 0.0f;

protected:
    void Startup() override;
    void BeginCycle(bool restart) override;
    void Apply(float time) override;

private:
    bool CheckOpen(const char* what) const;
    bool IsSelfOrAncestor(const TweenCore* tween) const;
    void MovePlayhead(float from, float to);

    std::vector<Part> _parts;
    float _playhead = -1.0f; // before the start: a part at 0 is passed by the first move
};

} // namespace cardroom::engine::detail
