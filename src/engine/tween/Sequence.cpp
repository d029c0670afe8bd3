/*
 * Passes the building calls of a sequence on to its shared timeline core, which does the placing.
 * Each building call does nothing on an empty handle and returns the handle, so calls can be
 * chained. A usable sequence comes from Create; a default-constructed one has no core.
 */
#include "engine/tween/Sequence.h"

namespace cardroom::engine {

Sequence Sequence::Create() {
    Sequence sequence;
    sequence._core = std::make_shared<detail::SequenceCore>();
    // Registered while still empty; tweens placed later reach the manager through this shared
    // core.
    TweenManager::Current().Add(sequence._core);
    return sequence;
}

Sequence& Sequence::Append(const Tween& tween) {
    if (_core) {
        Timeline()->Insert(tween.Core(), Timeline()->length, "Append");
    }
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (_core) {
        // Differs from Append only in the time: after an interval of 1 second appended at length
        // 2, Join places at 2 and Append at 3.
        Timeline()->Insert(tween.Core(), Timeline()->insertTime, "Join");
    }
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
    if (_core) {
        Timeline()->Insert(tween.Core(), atSeconds, "Insert");
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (_core) {
        Timeline()->InsertCallback(Timeline()->length, std::move(callback), "AppendCallback");
    }
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
    if (_core) {
        Timeline()->InsertCallback(atSeconds, std::move(callback), "InsertCallback");
    }
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (_core) {
        Timeline()->AppendInterval(seconds);
    }
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (_core) {
        Timeline()->PrependInterval(seconds);
    }
    return *this;
}

float Sequence::Length() const {
    return _core ? Timeline()->length : 0.0f;
}

float Sequence::InsertTime() const {
    return _core ? Timeline()->insertTime : 0.0f;
}

} // namespace cardroom::engine
