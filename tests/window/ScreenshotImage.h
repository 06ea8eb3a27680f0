#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/image/Texture.h"

// A window screenshot read back for the picture checks: where the 720 x 1280 layout sits in
// it (the window letterboxes the layout) and its pixels, rows from the top.
struct ScreenshotImage {
    engine::Texture tex;
    float scale = 1.0f, ox = 0.0f, oy = 0.0f;

    // Prints why when the file cannot be read.
    bool load(const char* path) {
        std::ifstream in(path, std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string error;
        if (bytes.empty() || !tex.loadImage(bytes, &error)) {
            std::printf("cannot read %s %s\n", path, error.c_str());
            return false;
        }
        const float w = static_cast<float>(tex.width()), h = static_cast<float>(tex.height());
        scale = std::min(w / 720.0f, h / 1280.0f);
        ox = (w - 720.0f * scale) * 0.5f;
        oy = (h - 1280.0f * scale) * 0.5f;
        return true;
    }

    // The RGBA pixel at a picture position, clamped to the picture.
    const std::uint8_t* pixel(int px, int py) const {
        px = std::clamp(px, 0, tex.width() - 1);
        py = std::clamp(py, 0, tex.height() - 1);
        return &tex.pixels()[(static_cast<std::size_t>(py) * static_cast<std::size_t>(tex.width()) +
                              static_cast<std::size_t>(px)) * 4];
    }

    // The pixel under a layout point (720 x 1280, y down).
    const std::uint8_t* at(float x, float y) const {
        return pixel(static_cast<int>(std::lround(ox + x * scale)), static_cast<int>(std::lround(oy + y * scale)));
    }
};

// Prints one pixel check's verdict with the colour found; a failure is counted in `failures`.
inline bool ReportPixel(bool ok, const char* what, float x, float y, const char* look, const std::uint8_t* p,
                        int& failures) {
    std::printf("%s %s at (%.0f, %.0f): %s, found %d %d %d\n", ok ? "ok  " : "FAIL", what, x, y, look, p[0], p[1], p[2]);
    if (!ok) ++failures;
    return ok;
}
