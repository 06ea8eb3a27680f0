// Checks the window pictures of the settings and of a language change:
//   settings_shot_check MENU_EN.png SETTINGS.png LANGUAGE_KO.png MENU_KO.png
// SETTINGS: the settings window over the dimmed menu: the window's surface and edge, the
// three switch tiles, the blue language button, the green save and gold load buttons, and
// text in the header and on the buttons. LANGUAGE_KO: the language chooser's grid of
// buttons with a label in the cells checked (Arabic and Hindi among them). MENU_KO: the main menu after the change: the
// bars as before, the Infinity label redrawn (its pixels differ from the English menu's) and text on it. Points are in
// the 720 x 1280 layout, y down. Prints what it found; exit 0 when all hold.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "../ScreenshotImage.h"

namespace {

using Shot = ScreenshotImage;

enum class Look { Surface, Raised, Blue, Green, Gold, Dim };

bool Is(const std::uint8_t* p, Look look) {
    const int r = p[0], g = p[1], b = p[2];
    switch (look) {
        case Look::Surface:
            return std::abs(r - 0x2B) < 14 && std::abs(g - 0x32) < 14 && std::abs(b - 0x38) < 14;
        // A plain button's face (#38414A) or its lit upper half.
        case Look::Raised:
            return r >= 0x30 && r <= 0x64 && g >= r && b >= g && b - r < 30;
        case Look::Blue:
            return b > 170 && b > r + 60;
        case Look::Green:
            return g > 160 && g > r + 60 && g > b + 20;
        case Look::Gold:
            return r > 200 && g > 140 && b < 130;
        case Look::Dim:
            return std::max({r, g, b}) < 40;
    }
    return false;
}

const char* Name(Look look) {
    switch (look) {
        case Look::Surface:
            return "surface";
        case Look::Raised:
            return "raised";
        case Look::Blue:
            return "blue";
        case Look::Green:
            return "green";
        case Look::Gold:
            return "gold";
        case Look::Dim:
            return "dimmed";
    }
    return "?";
}

int failures = 0;

void Expect(const Shot& s, const char* what, float x, float y, Look look) {
    const std::uint8_t* p = s.at(x, y);
    ReportPixel(Is(p, look), what, x, y, Name(look), p, failures);
}

// Light pixels (text on a dark or coloured ground) in a box.
int LightPixels(const Shot& s, float x0, float y0, float x1, float y1) {
    int n = 0;
    for (float y = y0; y < y1; y += 2.0f)
        for (float x = x0; x < x1; x += 2.0f) {
            const std::uint8_t* p = s.at(x, y);
            if (p[0] > 200 && p[1] > 200 && p[2] > 200) ++n;
        }
    return n;
}

// Dark pixels (ink text on a light button) in a box.
int DarkPixels(const Shot& s, float x0, float y0, float x1, float y1) {
    int n = 0;
    for (float y = y0; y < y1; y += 2.0f)
        for (float x = x0; x < x1; x += 2.0f)
            if (std::max({s.at(x, y)[0], s.at(x, y)[1], s.at(x, y)[2]}) < 70) ++n;
    return n;
}

int Differences(const Shot& a, const Shot& b, float x0, float y0, float x1, float y1) {
    int differ = 0;
    for (float y = y0; y < y1; y += 2.0f)
        for (float x = x0; x < x1; x += 2.0f) {
            const std::uint8_t *p = a.at(x, y), *q = b.at(x, y);
            if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60) ++differ;
        }
    return differ;
}

void CheckText(const char* what, int found, int atLeast) {
    std::printf("%s %s: %d text pixels (at least %d)\n", found >= atLeast ? "ok  " : "FAIL", what, found, atLeast);
    if (found < atLeast) ++failures;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: settings_shot_check MENU_EN.png SETTINGS.png LANGUAGE_KO.png MENU_KO.png\n");
        return 2;
    }
    Shot en, settings, language, ko;
    if (!en.load(argv[1]) || !settings.load(argv[2]) || !language.load(argv[3]) || !ko.load(argv[4])) return 1;

    // The settings window: 640 x 1060 about the centre, so x 40..680 and y 110..1170.
    Expect(settings, "window surface", 360, 1120, Look::Surface);
    Expect(settings, "dimmed menu beside the window", 20, 640, Look::Dim);
    Expect(settings, "sound tile", 100, 280, Look::Raised);
    Expect(settings, "reminder tile", 620, 280, Look::Raised);
    Expect(settings, "language button", 120, 500, Look::Blue);
    Expect(settings, "save button", 110, 780, Look::Green);
    Expect(settings, "load button", 610, 780, Look::Gold);
    CheckText("header title", LightPixels(settings, 180, 150, 540, 210), 60);
    CheckText("language button label", LightPixels(settings, 200, 470, 520, 530), 60);
    CheckText("save button label", DarkPixels(settings, 130, 755, 310, 805), 30);

    // The chooser: two columns of buttons, 17 cells, each naming its language in its own
    // script: the first rows, Arabic (14) and Hindi (16).
    const auto cell = [](int index, float& x, float& y) {
        x = 360.0f + (index % 2 == 0 ? -144.0f : 144.0f);
        y = 291.0f + 102.0f * static_cast<float>(index / 2);
    };
    for (int index : {0, 1, 2, 3, 4, 5, 14, 15, 16}) {
        float x = 0.0f, y = 0.0f;
        cell(index, x, y);
        char what[48];
        std::snprintf(what, sizeof what, "language button %d", index);
        Expect(language, what, x - 120, y, Look::Raised);
        std::snprintf(what, sizeof what, "language name %d", index);
        CheckText(what, LightPixels(language, x - 100, y - 24, x + 100, y + 24), 20);
    }

    // The Korean menu: the Infinity button's label is redrawn, the rest of its button stays.
    Expect(ko, "Infinity button", 328, 992, Look::Green);
    const int changed = Differences(en, ko, 220, 960, 440, 1024);
    std::printf("%s the Infinity label changed (%d points differ)\n", changed > 40 ? "ok  " : "FAIL", changed);
    if (changed <= 40) ++failures;
    CheckText("Korean Infinity label", LightPixels(ko, 220, 960, 440, 1024) + DarkPixels(ko, 220, 960, 440, 1024), 40);
    std::printf("%d failed\n", failures);
    return failures == 0 ? 0 : 1;
}
