// Checks the window pictures of the shop and the rescue list:
//   shop_shot_check SHOP.png SHOP_GOLD.png RESCUE_LIST.png
// SHOP: the shop over the dimmed main menu on its Ball tab, the gold counter lifted over it
// (bright), the Balls tab lit gold and the Gold tab dark, the second ball's gold price
// button. SHOP_GOLD: the Gold tab lit, the big coin and the orange ad button. RESCUE_LIST:
// level 1's green play button, level 2's grey button with its lock, level 4's orange ad
// mark, and the gold counter left under the dim layer.
// Points are in the 720 x 1280 layout, y down. Prints what it found; exit 0 when all hold.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "../ScreenshotImage.h"

namespace {

using Shot = ScreenshotImage;

enum class Look { Gold, Amber, NotGold, Green, Orange, Grey, Dark };

bool Is(const std::uint8_t* p, Look look) {
    const int r = p[0], g = p[1], b = p[2];
    switch (look) {
        case Look::Gold:
            return r > 200 && g > 140 && b < 130;
        case Look::Amber:
            return r > 180 && g > 100 && b < 90;  // gold or its darker shade
        case Look::NotGold:
            return !(r > 200 && g > 140 && b < 130);
        case Look::Green:
            return g > 160 && g > r + 60 && g > b + 20;
        case Look::Orange:
            return r > 200 && g > 110 && g < 200 && b < 120 && r > g + 40;
        case Look::Grey:
            return std::abs(r - g) < 30 && std::abs(g - b) < 30 && std::max({r, g, b}) > 70 &&
                   std::max({r, g, b}) < 170;
        case Look::Dark:
            return std::max({r, g, b}) < 100;
    }
    return false;
}

const char* Name(Look look) {
    switch (look) {
        case Look::Gold:
            return "gold";
        case Look::Amber:
            return "amber";
        case Look::NotGold:
            return "not gold";
        case Look::Green:
            return "green";
        case Look::Orange:
            return "orange";
        case Look::Grey:
            return "grey";
        case Look::Dark:
            return "dark";
    }
    return "?";
}

int failures = 0;

void Expect(const Shot& shot, const char* what, float x, float y, Look look) {
    const std::uint8_t* p = shot.at(x, y);
    ReportPixel(Is(p, look), what, x, y, Name(look), p, failures);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: shop_shot_check SHOP.png SHOP_GOLD.png RESCUE_LIST.png\n");
        return 2;
    }
    Shot shop, gold, rescue;
    if (!shop.load(argv[1]) || !gold.load(argv[2]) || !rescue.load(argv[3])) return 1;

    Expect(shop, "lifted gold counter coin", 59, 58, Look::Gold);
    Expect(shop, "shop header", 200, 224, Look::Dark);
    Expect(shop, "Balls tab lit", 624, 333, Look::Gold);
    Expect(shop, "Gold tab dark", 272, 333, Look::Dark);
    Expect(shop, "second ball's price button", 600, 656, Look::Gold);
    Expect(shop, "main menu under the dim layer", 96, 1235, Look::Dark);

    Expect(gold, "Gold tab lit", 328, 333, Look::Gold);
    Expect(gold, "Balls tab dark", 624, 333, Look::Dark);
    Expect(gold, "free gold coin", 360, 568, Look::Amber);
    Expect(gold, "free gold ad button", 480, 1040, Look::Orange);

    Expect(rescue, "level 1 play button", 592, 448, Look::Green);
    Expect(rescue, "level 2 button, off", 470, 544, Look::Grey);
    Expect(rescue, "level 2 lock", 528, 576, Look::Amber);
    Expect(rescue, "level 4 ad mark", 381, 848, Look::Orange);
    Expect(rescue, "gold counter under the dim layer", 59, 58, Look::NotGold);
    std::printf("%d failed\n", failures);
    return failures == 0 ? 0 : 1;
}
