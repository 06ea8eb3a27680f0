#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

// A picture in memory: 8-bit RGBA pixels, rows from the top. A new texture is 1 x 1 white;
// decoding an image replaces its size and pixels.
class Texture {
public:
    Texture() : width_(1), height_(1), pixels_(4, 0xFF) {}

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }

    // Decodes PNG or JPEG bytes. On failure the texture keeps what it had and `error`
    // (when given) says why.
    bool loadImage(std::span<const std::uint8_t> bytes, std::string* error = nullptr);

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace engine
