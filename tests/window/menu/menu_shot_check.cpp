// Checks the window pictures of the main menu and its stage list:
//   menu_shot_check MAIN_MENU.png DRAGGED.png STAGE_LIST.png
// MAIN_MENU: a player with 12 stage records (last played 11): the list at its top, stages
// 1 to 12 played (blue, with their stars), 13 highlighted (gold), 14 on locked (dark plate,
// lock); the gold counter's coin, the top bar, the green Infinity and blue Rescue buttons.
// DRAGGED: the same after an upward drag: the list moved, the bars did not (the row of
// links below them may change: the free-gold button wakes once an ad is ready). STAGE_LIST: a
// player with 40 records (last played 37): row 5 at the top, stage 41 highlighted, 42 locked.
// Points are in the 720 x 1280 layout, y down. Prints what it found; exit 0 when all hold.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../ScreenshotImage.h"

namespace {

using Shot = ScreenshotImage;

enum class Look { Gold, Blue, Green, Dark, NotGold };

bool Is(const std::uint8_t* p, Look look) {
    const int r = p[0], g = p[1], b = p[2];
    switch (look) {
        case Look::Gold: return r > 200 && g > 140 && b < 130;
        case Look::Blue: return b > 170 && b > r + 60;
        case Look::Green: return g > 160 && g > r + 60 && g > b + 20;
        case Look::Dark: return std::max({r, g, b}) < 100;
        case Look::NotGold: return !(r > 200 && g > 140 && b < 130);
    }
    return false;
}

const char* Name(Look look) {
    switch (look) {
        case Look::Gold: return "gold";
        case Look::Blue: return "blue";
        case Look::Green: return "green";
        case Look::Dark: return "dark";
        case Look::NotGold: return "not gold";
    }
    return "?";
}

int failures = 0;

void Expect(const Shot& shot, const char* what, float x, float y, Look look) {
    const std::uint8_t* p = shot.at(x, y);
    ReportPixel(Is(p, look), what, x, y, Name(look), p, failures);
}

// Stage cells: columns 100 + 130 c, rows from the list's top (y 336) 138 apart.
float CellX(int column) { return 100.0f + 130.0f * static_cast<float>(column); }
float CellY(int row, float listTop) { return listTop + 69.0f + 138.0f * static_cast<float>(row); }

void CheckBars(const Shot& s) {
    Expect(s, "top bar", 540, 10, Look::Dark);
    Expect(s, "gold counter coin", 60, 58, Look::Gold);
    Expect(s, "Infinity button", 328, 992, Look::Green);
    Expect(s, "Rescue button", 672, 992, Look::Blue);
}

int Differences(const Shot& a, const Shot& b, float x0, float y0, float x1, float y1) {
    int differ = 0;
    for (float y = y0; y < y1; y += 8.0f)
        for (float x = x0; x < x1; x += 8.0f) {
            const std::uint8_t *p = a.at(x, y), *q = b.at(x, y);
            if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 40) ++differ;
        }
    return differ;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: menu_shot_check MAIN_MENU.png DRAGGED.png STAGE_LIST.png\n");
        return 2;
    }
    Shot menu, dragged, list;
    if (!menu.load(argv[1]) || !dragged.load(argv[2]) || !list.load(argv[3])) return 1;

    const float top = 336.0f;
    CheckBars(menu);
    Expect(menu, "stage 1 played", CellX(0) - 40, CellY(0, top) - 20, Look::Blue);
    Expect(menu, "stage 12 played", CellX(1) - 40, CellY(2, top) - 20, Look::Blue);
    Expect(menu, "stage 13 highlighted", CellX(2) - 40, CellY(2, top) - 20, Look::Gold);
    Expect(menu, "stage 14 locked plate", CellX(3) - 44, CellY(2, top) - 44, Look::Dark);
    Expect(menu, "stage 14 lock", CellX(3), CellY(2, top), Look::Gold);
    for (int k = 0; k < 3; ++k) Expect(menu, "stage 1 star", CellX(0) + 32.0f * (k - 1), CellY(0, top) + 34, Look::Gold);
    Expect(menu, "stage 5 first star", CellX(4) - 32, CellY(0, top) + 34, Look::Gold);
    Expect(menu, "stage 5 no third star", CellX(4) + 32, CellY(0, top) + 34, Look::NotGold);

    CheckBars(dragged);
    const int listMoved = Differences(menu, dragged, 40, 340, 680, 950);
    const int barsMoved = Differences(menu, dragged, 0, 0, 720, 110) + Differences(menu, dragged, 0, 960, 720, 1180);
    std::printf("%s the drag moved the list (%d points differ) and not the bars (%d)\n",
                listMoved > 300 && barsMoved == 0 ? "ok  " : "FAIL", listMoved, barsMoved);
    if (!(listMoved > 300 && barsMoved == 0)) ++failures;

    const float rowFive = 326.0f;  // the jump puts row 5 at the view's top
    CheckBars(list);
    Expect(list, "stage 26 played", CellX(0) - 40, CellY(0, rowFive) - 20, Look::Blue);
    Expect(list, "stage 40 played", CellX(4) - 40, CellY(2, rowFive) - 20, Look::Blue);
    Expect(list, "stage 41 highlighted", CellX(0) - 40, CellY(3, rowFive) - 20, Look::Gold);
    Expect(list, "stage 42 locked plate", CellX(1) - 44, CellY(3, rowFive) - 44, Look::Dark);
    std::printf("%d failed\n", failures);
    return failures == 0 ? 0 : 1;
}
