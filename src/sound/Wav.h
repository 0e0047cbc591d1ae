#pragma once
// 16-bit PCM in the RIFF WAVE layout: how the effects reach the mixer (which reads WAV from memory
// and converts it to the device's format) and how the music is written out for listening.
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace sound {

// The bytes of a WAV file holding `samples` (interleaved when `channels` is 2).
[[nodiscard]] std::vector<std::uint8_t> WavBytes(std::span<const std::int16_t> samples, int channels, int sampleRate);

// Writes those bytes to `file`; false when it cannot be written.
bool WriteWav(const std::filesystem::path& file, std::span<const std::int16_t> samples, int channels, int sampleRate);

} // namespace sound
