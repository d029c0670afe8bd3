#pragma once

#include <chrono>
#include <string>
#include <utility>

namespace cardroom::engine {

// A sound in memory, ready for the audio device that loaded it. Devices subclass it with their own data; the
// engine knows its name (the file's stem) and its length.
class AudioClip {
public:
    virtual ~AudioClip() = default;
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return _name; }
    // Zero when the device cannot tell.
    std::chrono::milliseconds Length() const { return _length; }

protected:
    AudioClip(std::string name, std::chrono::milliseconds length) : _name(std::move(name)), _length(length) {}

private:
    std::string _name;
    std::chrono::milliseconds _length;
};

} // namespace cardroom::engine
