// Checks a screenshot of the game's window against the colours its panels' widgets are
// drawn in:
//   screens_shot_check IMAGE.png NAME:X,Y:#RRGGBB ...
// X, Y are reference pixels of the 720 x 1280 layout (y from the bottom) inside a widget's
// rectangle; the 3 x 3 pixels there must be within a small tolerance of the colour. The
// picture must not be blank (many colours). Prints what it found; exit 0 when all hold.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "../ScreenshotImage.h"

namespace {

constexpr int kTolerance = 18;
constexpr std::size_t kMinColours = 24;

struct Check {
    std::string name;
    float x = 0, y = 0;
    int rgb[3] = {0, 0, 0};
};

bool parse(const std::string& arg, Check& c) {
    const auto a = arg.find(':'), b = arg.rfind(':');
    if (a == std::string::npos || b == a) return false;
    c.name = arg.substr(0, a);
    if (std::sscanf(arg.c_str() + a + 1, "%f,%f", &c.x, &c.y) != 2) return false;
    const std::string hex = arg.substr(b + 1);
    if (hex.size() != 7 || hex[0] != '#') return false;
    const unsigned long v = std::strtoul(hex.c_str() + 1, nullptr, 16);
    c.rgb[0] = static_cast<int>((v >> 16) & 0xFF);
    c.rgb[1] = static_cast<int>((v >> 8) & 0xFF);
    c.rgb[2] = static_cast<int>(v & 0xFF);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: screens_shot_check IMAGE.png NAME:X,Y:#RRGGBB ...\n");
        return 2;
    }
    ScreenshotImage shot;
    if (!shot.load(argv[1])) return 1;
    const engine::Texture& tex = shot.tex;
    const float h = static_cast<float>(tex.height());
    const float scale = shot.scale, ox = shot.ox, oy = shot.oy;
    const auto at = [&](int px, int py) { return shot.pixel(px, py); };
    std::set<unsigned> colours;
    for (int py = 0; py < tex.height(); py += 3)
        for (int px = 0; px < tex.width(); px += 3) {
            const std::uint8_t* p = at(px, py);
            colours.insert((unsigned(p[0]) << 16) | (unsigned(p[1]) << 8) | p[2]);
        }
    bool ok = colours.size() >= kMinColours;
    std::printf("%s: %zu colours\n", argv[1], colours.size());
    for (int i = 2; i < argc; ++i) {
        Check c;
        if (!parse(argv[i], c)) {
            std::fprintf(stderr, "bad check %s\n", argv[i]);
            return 2;
        }
        const int px = static_cast<int>(ox + c.x * scale), py = static_cast<int>(h - (oy + c.y * scale));
        int sum[3] = {0, 0, 0};
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                for (int k = 0; k < 3; ++k) sum[k] += at(px + dx, py + dy)[k];
        bool near = true;
        for (int k = 0; k < 3; ++k) near = near && std::abs(sum[k] / 9 - c.rgb[k]) <= kTolerance;
        std::printf("  %-18s at %4.0f,%4.0f: got %3d %3d %3d, want %3d %3d %3d %s\n", c.name.c_str(), c.x, c.y,
                    sum[0] / 9, sum[1] / 9, sum[2] / 9, c.rgb[0], c.rgb[1], c.rgb[2], near ? "ok" : "WRONG");
        ok = ok && near;
    }
    std::printf("%s\n", ok ? "panel picture ok" : "panel picture WRONG");
    return ok ? 0 : 1;
}
