#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace engine {

// Writes 8-bit RGBA pixels (rows from the top) as a PNG file.
class PngWriter {
public:
    static bool write(const std::filesystem::path& path, int width, int height,
                      std::span<const std::uint8_t> rgba, std::string* error = nullptr);
};

}  // namespace engine
