/*
 * Recognises a sound by its leading tags, then for WAV walks the chunks to find the byte rate and
 * the size of the sound data. The walk ends at "data", so a "fmt " chunk that comes after it is
 * not seen and the file is refused.
 */
#include "engine/audio/SoundFileHeader.h"

#include <cstdint>

namespace cardroom::engine {

namespace {

// Lowest byte first: 10 B1 02 00 (hex) gives 0x0002B110, which is 176400. The caller makes sure
// four bytes are there.
std::uint32_t Le32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

} // namespace

std::optional<SoundFileHeader> SoundFileHeader::Inspect(std::string_view bytes) {
    if (bytes.size() >= 4 && bytes.substr(0, 4) == "OggS") {
        return SoundFileHeader{Format::Ogg, std::chrono::milliseconds(0)};
    }
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        return std::nullopt;
    }
    std::uint32_t byteRate = 0;
    bool sawData = false;
    std::uint64_t dataSize = 0;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string_view id = bytes.substr(at, 4);
        const std::uint64_t size = Le32(bytes, at + 4);
        const std::size_t body = at + 8;
        if (id == "fmt ") {
            if (size < 16 || body + 16 > bytes.size()) {
                return std::nullopt;
            }
            byteRate = Le32(bytes, body + 8);
        } else if (id == "data") {
            sawData = true;
            dataSize = std::min<std::uint64_t>(size, bytes.size() - body);
            break;
        }
        // Chunks are padded to an even length: a size of 5 moves on by 6.
        at = body + size + (size & 1);
    }
    if (byteRate == 0 || !sawData) {
        return std::nullopt;
    }
    // 352800 bytes at 176400 per second give 2000 ms.
    return SoundFileHeader{Format::Wav, std::chrono::milliseconds(dataSize * 1000 / byteRate)};
}

} // namespace cardroom::engine
