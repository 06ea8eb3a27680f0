// Checks two window screenshots of a ball-movement prototype scene, taken a moment apart:
//   scene_shot_check FIRST.png SECOND.png
// Both must show the board's bricks (their orange) and its white balls, and the balls must
// have moved between them. Prints what it found; exit 0 when all hold.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/image/Texture.h"

namespace {

struct Counts {
    long orange = 0, white = 0;
    std::vector<bool> isWhite;  // per pixel
};

bool near(const std::uint8_t* p, int r, int g, int b) {
    return std::abs(p[0] - r) < 20 && std::abs(p[1] - g) < 20 && std::abs(p[2] - b) < 20;
}

bool count(const char* path, Counts& out) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    engine::Texture tex;
    if (bytes.empty() || !tex.loadImage(bytes)) {
        std::printf("cannot read %s\n", path);
        return false;
    }
    out.isWhite.assign(static_cast<std::size_t>(tex.width()) * tex.height(), false);
    for (int y = 0; y < tex.height(); ++y) {
        for (int x = 0; x < tex.width(); ++x) {
            const std::uint8_t* p = &tex.pixels()[(static_cast<std::size_t>(y) * tex.width() + x) * 4];
            if (near(p, 237, 140, 64)) ++out.orange;
            if (near(p, 255, 255, 255)) {
                ++out.white;
                out.isWhite[static_cast<std::size_t>(y) * tex.width() + x] = true;
            }
        }
    }
    std::printf("%s: %dx%d, %ld brick pixels, %ld ball pixels\n", path, tex.width(), tex.height(), out.orange,
                out.white);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: scene_shot_check FIRST.png SECOND.png\n");
        return 2;
    }
    Counts a, b;
    if (!count(argv[1], a) || !count(argv[2], b)) return 1;
    bool ok = true;
    for (const Counts* c : {&a, &b}) {
        if (c->orange < 500) ok = false, std::printf("FAIL: the bricks are not drawn\n");
        if (c->white < 20) ok = false, std::printf("FAIL: no ball is drawn\n");
    }
    // Ball pixels in one picture and not in the other: the balls have moved.
    long moved = 0;
    if (a.isWhite.size() == b.isWhite.size())
        for (std::size_t i = 0; i < a.isWhite.size(); ++i) moved += a.isWhite[i] != b.isWhite[i];
    std::printf("%ld ball pixels changed\n", moved);
    if (moved < 20) ok = false, std::printf("FAIL: the balls did not move\n");
    return ok ? 0 : 1;
}
