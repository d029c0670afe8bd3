/*
 * Builds a complete WAV file in memory, a 44-byte header followed by the samples, so sound tests
 * need no files of their own.
 */
#pragma once

#include <cstdint>
#include <string>

// A mono 16-bit PCM WAV file of `milliseconds` of a quiet square wave.
inline std::string MakeTestWav(int milliseconds, int sampleRate = 16000) {
    // For example, 250 ms at 16000 Hz give 4000 samples and 8000 data bytes.
    const std::uint32_t samples = static_cast<std::uint32_t>(sampleRate) * milliseconds / 1000;
    const std::uint32_t dataSize = samples * 2;
    std::string bytes;
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
        }
    };
    auto u16 = [&](std::uint16_t v) {
        bytes.push_back(static_cast<char>(v & 0xff));
        bytes.push_back(static_cast<char>(v >> 8));
    };
    bytes += "RIFF";
    // RIFF counts what follows this field: the 44 header bytes less the first 8, plus the data.
    u32(36 + dataSize);
    bytes += "WAVEfmt ";
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(static_cast<std::uint32_t>(sampleRate));
    u32(static_cast<std::uint32_t>(sampleRate) * 2);
    u16(2);
    u16(16);
    bytes += "data";
    u32(dataSize);
    for (std::uint32_t i = 0; i < samples; ++i) {
        // The sign flips every 50 samples between +1024 and -1024, the latter as 0xfc00 in two's
        // complement.
        u16((i / 50) % 2 ? 0x0400 : 0xfc00);
    }
    return bytes;
}
