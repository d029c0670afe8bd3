#pragma once

#include "engine/reactive/Observable.h"
#include "engine/reactive/Subject.h"
#include "engine/reactive/Subscription.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace cardroom::engine {

class FrameLoop;

// The named animations of a skeleton and their lengths in seconds.
struct SkeletonData {
    std::map<std::string, float> animations;
};

// A skeletal animation on the canvas, without the skeleton: named animations with lengths, played on tracks,
// looping or not, timed by the frame loop. The canvas layer draws a track's current animation and time.
// Main thread only.
class SkeletalAnimation {
public:
    struct Completion {
        int track;
        std::string animation;
    };

    // With a frame loop (by default the current one, if any) the tracks advance by themselves; without one,
    // Update() moves them.
    explicit SkeletalAnimation(SkeletonData data = {}, FrameLoop* loop = nullptr);
    SkeletalAnimation(const SkeletalAnimation&) = delete;
    SkeletalAnimation& operator=(const SkeletalAnimation&) = delete;

    void AddAnimation(const std::string& name, float lengthSeconds);
    bool HasAnimation(const std::string& name) const;
    // The length in seconds of the named animation; an unknown name is a contract violation.
    float GetDuration(const std::string& name) const;

    // Plays the named animation on the track from its start, replacing what the track played. A non-looping
    // animation completes once, after its length; a looping one completes at the end of every loop.
    void SetAnimation(int trackIndex, const std::string& name, bool loop,
                      std::function<void()> onComplete = nullptr);
    void ClearTrack(int trackIndex);

    std::optional<std::string> CurrentAnimation(int trackIndex) const;
    float TrackTime(int trackIndex) const;
    bool IsPlaying(int trackIndex) const;

    Observable<Completion> OnAnimationComplete() const { return _completed.AsObservable(); }

    float timeScale = 1.0f;
    void Update(float deltaSeconds);

private:
    struct Track {
        std::string animation;
        float length = 0.0f;
        float time = 0.0f;
        bool loop = false;
        bool done = false;
        std::function<void()> onComplete;
    };
    void KeepTicking();

    SkeletonData _data;
    FrameLoop* _loop;
    std::map<int, Track> _tracks;
    Subject<Completion> _completed;
    Subscription _tick;
};

} // namespace cardroom::engine
