// Checks the window pictures of the daily reward and the showcase:
//   daily_shot_check DAILY.png SHOWCASE.png
// DAILY: a returning player on day 3 of the calendar: the pop-up's window over the dimmed
// menu, its header, the green get button, day 4's gold coin (a day to come) and day 1's
// coin under its taken stamp. SHOWCASE: the showcase in the stage list's place: the gold
// offer button and the green start button under the scene, the blue rescue countdown above
// it, the character at the launch point and no stage cell where the list was.
// Points are in the 720 x 1280 layout, y down. Prints what it found; exit 0 when all hold.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "../ScreenshotImage.h"

namespace {

using Shot = ScreenshotImage;

enum class Look { Gold, Blue, Green, Surface, Dimmed, Bright, NotCell };

bool Is(const std::uint8_t* p, Look look) {
    const int r = p[0], g = p[1], b = p[2];
    const int hi = std::max({r, g, b}), lo = std::min({r, g, b});
    switch (look) {
        case Look::Gold:
            return r > 200 && g > 140 && b < 130;
        case Look::Blue:
            return b > 170 && b > r + 60;
        case Look::Green:
            return g > 160 && g > r + 60 && g > b + 20;
        case Look::Surface:
            return lo >= 34 && hi <= 80;  // a window, lighter than the ground
        case Look::Dimmed:
            return hi < 30;  // the menu under the backdrop
        case Look::Bright:
            return hi > 150;  // something drawn in colour
        case Look::NotCell:
            return !(b > 170 && b > r + 60) && !(r > 200 && g > 140 && b < 130);
    }
    return false;
}

const char* Name(Look look) {
    switch (look) {
        case Look::Gold:
            return "gold";
        case Look::Blue:
            return "blue";
        case Look::Green:
            return "green";
        case Look::Surface:
            return "window surface";
        case Look::Dimmed:
            return "dimmed";
        case Look::Bright:
            return "bright";
        case Look::NotCell:
            return "no stage cell";
    }
    return "?";
}

int failures = 0;

void Expect(const Shot& shot, const char* what, float x, float y, Look look) {
    const std::uint8_t* p = shot.at(x, y);
    ReportPixel(Is(p, look), what, x, y, Name(look), p, failures);
}

// Any point of a small square in the look (for shapes that move, like the character).
void ExpectNear(const Shot& shot, const char* what, float x, float y, float half, Look look) {
    for (float dy = -half; dy <= half; dy += 6.0f)
        for (float dx = -half; dx <= half; dx += 6.0f)
            if (Is(shot.at(x + dx, y + dy), look)) {
                std::printf("ok   %s near (%.0f, %.0f): %s\n", what, x, y, Name(look));
                return;
            }
    std::printf("FAIL %s near (%.0f, %.0f): no %s\n", what, x, y, Name(look));
    ++failures;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: daily_shot_check DAILY.png SHOWCASE.png\n");
        return 2;
    }
    Shot daily, showcase;
    if (!daily.load(argv[1]) || !showcase.load(argv[2])) return 1;

    Expect(daily, "dimmed menu above the window", 360, 120, Look::Dimmed);
    Expect(daily, "dimmed menu below the window", 360, 1180, Look::Dimmed);
    Expect(daily, "window", 360, 1066, Look::Surface);
    Expect(daily, "get button", 110, 960, Look::Green);
    Expect(daily, "day 4 coin", 582, 556, Look::Gold);
    Expect(daily, "day 1 coin under its stamp", 138, 556, Look::NotCell);

    Expect(showcase, "offer button", 330, 860, Look::Gold);
    Expect(showcase, "start button", 660, 860, Look::Green);
    Expect(showcase, "rescue countdown", 60, 377, Look::Blue);
    Expect(showcase, "no stage list", 100, 420, Look::NotCell);
    ExpectNear(showcase, "the character", 105, 775, 30, Look::Bright);
    std::printf("%d failed\n", failures);
    return failures == 0 ? 0 : 1;
}
