#pragma once

#include <chrono>
#include <optional>
#include <string_view>

namespace cardroom::engine {

// What the first bytes of a sound file say: its kind and, for WAV, its length. Untrusted input: every size is
// checked against the bytes present.
struct SoundFileHeader {
    enum class Format { Wav, Ogg };
    Format format;
    std::chrono::milliseconds length{0};

    static std::optional<SoundFileHeader> Inspect(std::string_view bytes);
};

} // namespace cardroom::engine
