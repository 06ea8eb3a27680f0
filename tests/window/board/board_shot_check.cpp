// Checks the screenshots of a scripted Normal stage in the game's window:
//   board_shot_check ASSETS STAGE BEFORE.png VOLLEY.png AFTER.png
// BEFORE: the stage has landed, nothing aimed yet; VOLLEY: balls in flight; AFTER: the
// next turn. Every colourised one-cell brick on the board must show its health colour at
// its cell and every empty cell the board's back; the volley must show balls between the
// launcher and the lowest bricks where the first picture shows none; the score's place must
// change by the next turn. Prints what it found; exit 0 when all hold.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "data/manager/DataManager.h"
#include "engine/Engine.h"
#include "engine/base/ResourceStore.h"
#include "../ScreenshotImage.h"

namespace {

constexpr float kBoardBack[3] = {0.15f, 0.17f, 0.19f};
constexpr float kBricksStartX = -3.2f, kBricksStartY = -4.16f, kCell = 0.64f;
// The first stage's hint banner ("Drag to aim"), in world units.
constexpr float kHintBottomY = -3.66f, kHintTopY = -2.94f;
constexpr float kLauncherY = -4.63f;
// The first stage's aiming tutorial: a guide line from the launcher (at x 0) swinging up to
// 30° either side of straight up, 6 units long, with a margin.
constexpr float kGuideHalfAngle = 35.0f, kGuideReach = 6.4f;
bool inGuideSweep(float x, float y) {
    const float dy = y - kLauncherY;
    if (dy <= 0.0f || std::hypot(x, dy) > kGuideReach) return false;
    return std::atan2(std::fabs(x), dy) * 180.0f / 3.14159265f <= kGuideHalfAngle;
}
constexpr int kTolerance = 14;

struct Shot : ScreenshotImage {
    float unitsToRef = 100.0f;

    bool load(const char* path) {
        if (!ScreenshotImage::load(path)) return false;
        const float w = static_cast<float>(tex.width()), h = static_cast<float>(tex.height());
        // The play camera shows 6.4 units above the centre, less on narrow windows.
        const float widthScale = std::min(1.0f, (w * 1280.0f / h) / 720.0f);
        unitsToRef = 100.0f * widthScale;
        return true;
    }
    // The pixel (rows from the top) where a world point is drawn.
    void pixelOf(float x, float y, int& px, int& py) const {
        const float rx = 360.0f + x * unitsToRef, ry = 640.0f + y * unitsToRef;
        px = static_cast<int>(std::lround(ox + rx * scale));
        py = static_cast<int>(std::lround(static_cast<float>(tex.height()) - (oy + ry * scale)));
    }
    const std::uint8_t* at(int px, int py) const { return pixel(px, py); }
    // The mean colour of a 3 x 3 block around a world point.
    void sample(float x, float y, int out[3]) const {
        int px, py;
        pixelOf(x, y, px, py);
        int sum[3] = {0, 0, 0};
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                for (int c = 0; c < 3; ++c) sum[c] += at(px + dx, py + dy)[c];
        for (int c = 0; c < 3; ++c) out[c] = sum[c] / 9;
    }
    // Near-white pixels inside a world rectangle.
    int whiteIn(float x0, float y0, float x1, float y1) const {
        int ax, ay, bx, by;
        pixelOf(x0, y1, ax, ay);
        pixelOf(x1, y0, bx, by);
        int n = 0;
        for (int py = std::max(0, ay); py <= std::min(tex.height() - 1, by); ++py)
            for (int px = std::max(0, ax); px <= std::min(tex.width() - 1, bx); ++px) {
                const std::uint8_t* p = at(px, py);
                if (p[0] > 235 && p[1] > 235 && p[2] > 235) ++n;
            }
        return n;
    }
};

bool near(const int got[3], const float want[3]) {
    for (int c = 0; c < 3; ++c)
        if (std::abs(got[c] - static_cast<int>(std::lround(want[c] * 255.0f))) > kTolerance) return false;
    return true;
}

int pixelsChanged(const Shot& a, const Shot& b, float x0, float y0, float x1, float y1) {
    int ax, ay, bx, by;
    a.pixelOf(x0, y1, ax, ay);
    a.pixelOf(x1, y0, bx, by);
    int n = 0;
    for (int py = std::max(0, ay); py <= std::min(a.tex.height() - 1, by); ++py)
        for (int px = std::max(0, ax); px <= std::min(a.tex.width() - 1, bx); ++px) {
            const std::uint8_t* p = a.at(px, py);
            const std::uint8_t* q = b.at(px, py);
            if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60) ++n;
        }
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: board_shot_check ASSETS STAGE BEFORE.png VOLLEY.png AFTER.png\n");
        return 2;
    }
    const int stageIndex = std::atoi(argv[2]) - 1;
    Shot before, volley, after;
    if (!before.load(argv[3]) || !volley.load(argv[4]) || !after.load(argv[5])) return 1;
    if (before.tex.width() != after.tex.width() || before.tex.width() != volley.tex.width()) {
        std::printf("the pictures differ in size\n");
        return 1;
    }

    engine::Engine engine;
    engine.makeCurrent();
    Trelix6::DataManagerContext context;
    context.Resources = std::make_shared<engine::ResourceStore>(argv[1]);
    Trelix6::DataManager::Configure(context);
    Trelix6::DataManager::Initialize();
    Trelix6::DataManager& data = Trelix6::DataManager::Instance();
    const auto& stages = data.RawStageDataCollection()->DataArray;
    if (!stages || stageIndex < 0 || stageIndex >= static_cast<int>(stages->size())) {
        std::printf("no stage %d\n", stageIndex + 1);
        return 1;
    }
    const auto map = data.LoadStageMap(data.NormalStageMapResource(*(*stages)[static_cast<std::size_t>(stageIndex)]),
                                       Trelix6::GameModeType::Normal);
    if (!map || !map->TheBlockDatas) {
        std::printf("the stage's map does not load\n");
        return 1;
    }
    const auto& blocks = data.RawBlockDataCollection()->DataDict;
    auto blockOf = [&](const Trelix6::StageMapBlockData& cell) -> const Trelix6::BlockData* {
        const auto* row = blocks.find(cell.DataID.value_or(""));
        return row && *row ? row->get() : nullptr;
    };

    // The world's highest hit points: every brick that is not an item or steel.
    int highest = 0;
    bool occupied[11][13] = {};
    for (const auto& cell : map->TheBlockDatas->Cells()) {
        const Trelix6::BlockData* b = cell ? blockOf(*cell) : nullptr;
        if (!b) continue;
        if (b->ItemTypeInt == 0 && b->ActionTypeInt != 4) highest = std::max(highest, cell->HealthPoint);
        const int w = b->BigTypeInt > 11 ? b->BigTypeInt / 10 : 1, h = b->BigTypeInt > 11 ? b->BigTypeInt % 10 : 1;
        for (int c = cell->HorzIndex; c < cell->HorzIndex + w; ++c)
            for (int r = cell->VertIndex; r < cell->VertIndex + h; ++r)
                if (c >= 0 && c < 11 && r >= 0 && r < 13) occupied[c][r] = true;
    }

    int checked = 0, wrong = 0, lowestRow = 13;
    for (const auto& cell : map->TheBlockDatas->Cells()) {
        const Trelix6::BlockData* b = cell ? blockOf(*cell) : nullptr;
        if (!b || cell->VertIndex < 0 || cell->VertIndex > 12) continue;
        lowestRow = std::min(lowestRow, cell->VertIndex);
        if (!b->IsColorize || b->ItemTypeInt != 0 || (b->BigTypeInt != 11 && b->BigTypeInt != 0)) continue;
        engine::Color want;
        Trelix6::DataManager::GetNormalizedColor(cell->HealthPoint, highest, want);
        const float wantRgb[3] = {want.r, want.g, want.b};
        int got[3];
        const float x = kBricksStartX + kCell * static_cast<float>(cell->HorzIndex);
        const float y = kBricksStartY + kCell * static_cast<float>(cell->VertIndex);
        before.sample(x - 0.2f, y + 0.2f, got);
        ++checked;
        if (!near(got, wantRgb)) {
            ++wrong;
            std::printf("brick at (%d, %d) hp %d: got %d %d %d, want %.0f %.0f %.0f\n", cell->HorzIndex,
                        cell->VertIndex, cell->HealthPoint, got[0], got[1], got[2], want.r * 255, want.g * 255,
                        want.b * 255);
        }
    }
    int emptyChecked = 0, emptyWrong = 0;
    for (int c = 0; c < 11; ++c)
        for (int r = 0; r < 13; ++r) {
            if (occupied[c][r]) continue;
            const float y = kBricksStartY + kCell * static_cast<float>(r) + 0.2f;
            // The first stage's aiming hint lies over the lowest rows.
            if (y > kHintBottomY && y < kHintTopY) continue;
            const float x = kBricksStartX + kCell * static_cast<float>(c) - 0.2f;
            if (inGuideSweep(x, y)) continue;
            int got[3];
            before.sample(x, y, got);
            ++emptyChecked;
            if (!near(got, kBoardBack)) ++emptyWrong;
        }
    std::printf("bricks checked %d, wrong %d; empty cells checked %d, wrong %d\n", checked, wrong, emptyChecked,
                emptyWrong);

    // Balls between the launcher and the lowest row of bricks.
    const float y0 = kLauncherY + 0.4f;
    const float y1 = kBricksStartY + kCell * static_cast<float>(lowestRow) - 0.45f;
    const int ballsBefore = before.whiteIn(-3.4f, y0, 3.4f, y1);
    const int ballsVolley = volley.whiteIn(-3.4f, y0, 3.4f, y1);
    std::printf("white pixels above the launcher: before %d, volley %d\n", ballsBefore, ballsVolley);

    // The heads-up panel's score, centred above the board.
    const float top = kBricksStartY + kCell * 12.5f;
    const int scoreChanged = pixelsChanged(before, after, -1.4f, top + 1.4f, 1.4f, top + 2.3f);
    std::printf("score area pixels changed by the next turn: %d\n", scoreChanged);

    bool ok = checked > 0 && wrong == 0 && emptyChecked > 0 && emptyWrong == 0;
    ok = ok && ballsBefore < 10 && ballsVolley >= 30 && y1 > y0;
    ok = ok && scoreChanged >= 10;
    std::printf("%s\n", ok ? "board pictures ok" : "board pictures WRONG");
    Trelix6::DataManager::ResetForTests();
    return ok ? 0 : 1;
}
