#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace trelix::sound {

// 16-bit PCM mono WAV files.
class WavWriter {
public:
    // The whole file: RIFF header, fmt chunk and data.
    static std::vector<std::uint8_t> encode(std::span<const float> samples, int sampleRate);
    // Writes atomically (a temporary file renamed over the target); false on failure.
    static bool write(const std::filesystem::path& path, std::span<const float> samples, int sampleRate);
};

}  // namespace trelix::sound
