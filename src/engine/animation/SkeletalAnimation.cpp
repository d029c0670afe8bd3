/*
 * Plays named, fixed-length animations on numbered tracks by advancing each track's time and
 * reporting when it reaches the end. SetAnimation() copies the length into a track and sees to a
 * frame-loop subscription if there is a loop; Update() then moves the tracks, gathers completions
 * and drops the subscription once no track is playing. A name has to be added before it is set.
 */
#include "engine/animation/SkeletalAnimation.h"

#include "engine/runtime/FrameLoop.h"

#include <stdexcept>
#include <vector>

namespace cardroom::engine {

SkeletalAnimation::SkeletalAnimation(SkeletonData data, FrameLoop* loop)
    : _data(std::move(data)), _loop(loop ? loop : FrameLoop::CurrentOrNull()) {
}

void SkeletalAnimation::AddAnimation(const std::string& name, float lengthSeconds) {
    // Zero, negative and NaN lengths are all stored as 0. Tracks copy the length, so adding a name
    // again changes only later SetAnimation() calls.
    _data.animations[name] = lengthSeconds > 0.0f ? lengthSeconds : 0.0f;
}

bool SkeletalAnimation::HasAnimation(const std::string& name) const {
    return _data.animations.count(name) != 0;
}

float SkeletalAnimation::GetDuration(const std::string& name) const {
    auto it = _data.animations.find(name);
    if (it == _data.animations.end()) {
        throw std::invalid_argument("Animation not found: \"" + name + "\"");
    }
    return it->second;
}

void SkeletalAnimation::SetAnimation(int trackIndex, const std::string& name, bool loop,
                                     std::function<void()> onComplete) {
    Track track;
    track.animation = name;
    // Throws for an unknown name before _tracks is touched, so the track keeps what it was
    // playing.
    track.length = GetDuration(name);
    track.loop = loop;
    track.onComplete = std::move(onComplete);
    _tracks[trackIndex] = std::move(track);
    KeepTicking();
}

void SkeletalAnimation::ClearTrack(int trackIndex) {
    _tracks.erase(trackIndex);
}

std::optional<std::string> SkeletalAnimation::CurrentAnimation(int trackIndex) const {
    auto it = _tracks.find(trackIndex);
    if (it == _tracks.end()) {
        return std::nullopt;
    }
    return it->second.animation;
}

float SkeletalAnimation::TrackTime(int trackIndex) const {
    auto it = _tracks.find(trackIndex);
    return it == _tracks.end() ? 0.0f : it->second.time;
}

bool SkeletalAnimation::IsPlaying(int trackIndex) const {
    auto it = _tracks.find(trackIndex);
    return it != _tracks.end() && !it->second.done;
}

void SkeletalAnimation::KeepTicking() {
    if (_loop && !_tick.IsActive()) {
        _tick = _loop->OnUpdate([this](float dt) { Update(dt); });
    }
}

void SkeletalAnimation::Update(float deltaSeconds) {
    // Holds copies of the name and callback, so a completion is still reported after an earlier
    // callback has replaced or cleared its track.
    std::vector<std::pair<Completion, std::function<void()>>> completions;
    bool playing = false;
    for (auto& [index, track] : _tracks) {
        if (track.done) {
            continue;
        }
        track.time += deltaSeconds * timeScale;
        // Length 0 must stay out of the loop below, where subtracting 0 would never end. It
        // completes on every Update() when looping, otherwise once.
        if (track.length <= 0.0f) {
            track.done = !track.loop;
            completions.push_back({{index, track.animation}, track.onComplete});
        } else {
            // One long step can finish several loops: at length 0.5, a time of 1.6 completes three
            // times and leaves 0.1 for the next round.
            while (track.time >= track.length && !track.done) {
                completions.push_back({{index, track.animation}, track.onComplete});
                if (track.loop) {
                    track.time -= track.length;
                } else {
                    track.time = track.length;
                    track.done = true;
                }
            }
        }
        playing = playing || !track.done;
    }
    // Has to come before the callbacks: one that sets an animation then finds no active
    // subscription and makes a new one.
    if (!playing) {
        _tick.Dispose(); // an idle skeleton does not keep the frame loop awake
    }
    // Completion callbacks may set new animations: they run after the tracks have moved.
    for (auto& [completion, callback] : completions) {
        if (callback) {
            callback();
        }
        _completed.OnNext(completion);
    }
}

} // namespace cardroom::engine
