// Circle casts over a full board: 11 x 13 bricks of 0.6 in 0.64 cells (rows 1 to 13, the
// bottom row left free as in play), side and top walls and the bottom return line, with the
// game's ball radius. The grid is laid out as the game's: its cells are the bricks' cells,
// with a spare column beside each wall and a spare row below the first.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <random>
#include <span>
#include <vector>

#include "engine/physics/CircleSweep.h"
#include "engine/physics/PhysicsScene2D.h"

namespace {

using engine::CastHit2D;
using engine::ColliderDesc2D;
using engine::ColliderHandle;
using engine::PhysicsScene2D;
using engine::Vector2;

constexpr float kRadius = 0.09f;
constexpr std::int32_t kBallMask = 19968;  // bricks, walls, return line, iron block
constexpr std::int32_t kWallMask = 1 << 10;

struct Board {
    PhysicsScene2D scene;
    std::vector<ColliderHandle> bricks;

    explicit Board(bool grid)
        : scene(grid ? PhysicsScene2D(engine::Rect{-4.16f, -5.12f, 8.32f, 12.8f}, 0.64f) : PhysicsScene2D()) {
        for (int col = 0; col < 11; ++col) {
            for (int row = 1; row <= 13; ++row) {
                ColliderDesc2D d;
                d.layer = 9;
                d.position = {-3.2f + 0.64f * col, -4.16f + 0.64f * row};
                bricks.push_back(scene.addBox({0.6f, 0.6f}, d));
            }
        }
        ColliderDesc2D wall;
        wall.layer = 10;
        wall.position = {-3.52f - 5.0f, 0};
        scene.addBox({10, 40}, wall);
        wall.position = {3.52f + 5.0f, 0};
        scene.addBox({10, 40}, wall);
        wall.position = {0, 4.6f + 5.0f};
        scene.addBox({20, 10}, wall);
        wall.layer = 11;
        wall.position = {0, -4.5f - 5.0f};
        scene.addBox({20, 10}, wall);
    }
};

struct Cast {
    Vector2 origin;
    Vector2 direction;
};

// Launches from the bottom line, aimed at least 5 degrees above horizontal.
std::vector<Cast> launches() {
    std::mt19937 gen(1);
    std::vector<Cast> casts;
    for (int i = 0; i < 1024; ++i) {
        float x = -3.4f + 6.8f * static_cast<float>(gen() % 10000) / 10000.0f;
        float a = (5.0f + 170.0f * static_cast<float>(gen() % 10000) / 10000.0f) * 0.017453292f;
        casts.push_back({{x, -4.5f + kRadius + 0.01f}, {std::cos(a), std::sin(a)}});
    }
    return casts;
}

// Where the launches first touch something, heading off on the mirrored direction: the
// cast a ball makes after each contact.
std::vector<Cast> bounces() {
    Board board(true);
    std::array<CastHit2D, 16> hits{};
    std::vector<Cast> casts;
    for (const Cast& c : launches()) {
        int n = board.scene.circleCast(c.origin, kRadius, c.direction, 9999, kBallMask, hits);
        if (n == 0) continue;
        casts.push_back({hits[0].centroid, Vector2::reflect(c.direction, hits[0].normal).normalized()});
    }
    while (casts.size() < 1024) casts.push_back(casts[casts.size() % 7]);
    casts.resize(1024);
    return casts;
}

void runCasts(benchmark::State& state, bool grid, const std::vector<Cast>& casts, float distance,
              std::int32_t mask, std::size_t wanted = 16, bool untilFirst = false) {
    Board board(grid);
    std::array<CastHit2D, 16> hits{};
    PhysicsScene2D::CastOptions options;
    options.untilFirst = untilFirst;
    std::size_t i = 0;
    long total = 0;
    for (auto _ : state) {
        const Cast& c = casts[i++ & 1023];
        int n = board.scene.circleCast(c.origin, kRadius, c.direction, distance, mask, std::span(hits).first(wanted),
                                       options);
        total += n;
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["hits/cast"] = benchmark::Counter(static_cast<double>(total) / static_cast<double>(state.iterations()));
}

// A launch from the bottom line into the full board (distance 9999, 16 hits kept).
void BM_LaunchCast(benchmark::State& state) { runCasts(state, true, launches(), 9999, kBallMask); }
void BM_LaunchCastNoGrid(benchmark::State& state) { runCasts(state, false, launches(), 9999, kBallMask); }
// The game's cast after a contact: from the contact, mirrored, distance 9999.
void BM_BounceCast(benchmark::State& state) { runCasts(state, true, bounces(), 9999, kBallMask); }
void BM_BounceCastNoGrid(benchmark::State& state) { runCasts(state, false, bounces(), 9999, kBallMask); }
// One frame's step (15 units/s at 70 frames/s) from a contact.
void BM_StepCast(benchmark::State& state) { runCasts(state, true, bounces(), 15.0f / 70.0f, kBallMask); }
void BM_StepCastNoGrid(benchmark::State& state) { runCasts(state, false, bounces(), 15.0f / 70.0f, kBallMask); }
// The casts a ball makes: the next contact and what touches at the same spot, no further.
void BM_LaunchCastFirst(benchmark::State& state) { runCasts(state, true, launches(), 9999, kBallMask, 3, true); }
void BM_BounceCastFirst(benchmark::State& state) { runCasts(state, true, bounces(), 9999, kBallMask, 3, true); }
// The aiming guide's cast against the walls only.
void BM_AimCast(benchmark::State& state) { runCasts(state, true, launches(), 9999, kWallMask); }

// The end-of-turn drop: each brick moves down through its cell in small steps, crossing
// into the next cell now and then.
void BM_MoveBrick(benchmark::State& state) {
    Board board(true);
    const std::size_t count = board.bricks.size();
    std::vector<Vector2> home;
    for (ColliderHandle h : board.bricks) home.push_back(board.scene.find(h)->position());
    std::size_t i = 0;
    for (auto _ : state) {
        std::size_t k = i % count;
        float drop = 0.01f * static_cast<float>((i / count) % 64);
        ++i;
        board.scene.setPosition(board.bricks[k], {home[k].x, home[k].y - drop});
    }
}

// One brick's sweep, the step a cast takes for each plain box it reaches. The starts (first
// arg): clear of the brick and heading anywhere (0), the centre inside it (1), touching or
// overlapping one face from in front of it (2), or a mix of the three as the full-board frame
// meets them, four in ten inside, four in front, two clear (3). The second arg is how many
// different starts come before they repeat: 65,536, more than a branch predictor can learn,
// or 64, as in a volley whose balls follow each other and meet the bricks alike, which the
// predictor learns (the full-board frame is much nearer this one than the random one).
enum class SweepStart { Clear, Inside, InFront, Mixed };
constexpr engine::Bounds2D kBrick{{-0.3f, -0.3f}, {0.3f, 0.3f}};
constexpr std::size_t kSweepStarts = 1 << 16;

std::vector<engine::SweepInput> sweepStarts(SweepStart kind) {
    std::mt19937 gen(7);
    auto unit = [&gen] { return static_cast<float>(gen() % 100000) / 100000.0f; };
    std::vector<engine::SweepInput> starts;
    for (std::size_t i = 0; i < kSweepStarts; ++i) {
        SweepStart k = kind;
        if (kind == SweepStart::Mixed) {
            const int roll = static_cast<int>(gen() % 10);
            k = roll < 4 ? SweepStart::Inside : roll < 8 ? SweepStart::InFront : SweepStart::Clear;
        }
        const float a = unit() * 6.2831853f;
        engine::SweepInput in;
        in.direction = Vector2{std::cos(a), std::sin(a)}.normalized();
        in.radius = kRadius;
        in.maxDistance = 15.0f / 70.0f;
        if (k == SweepStart::Inside) {
            in.origin = {unit() * 0.58f - 0.29f, unit() * 0.58f - 0.29f};
        } else if (k == SweepStart::InFront) {
            const float along = unit() * 0.56f - 0.28f, off = 0.3f + kRadius + 0.004f * (unit() - 0.8f);
            const int face = static_cast<int>(gen() % 4);
            in.origin = face == 0 ? Vector2{along, -off} : face == 1 ? Vector2{off, along}
                      : face == 2 ? Vector2{along, off} : Vector2{-off, along};
        } else {
            const float b = unit() * 6.2831853f;
            in.origin = Vector2{std::cos(b), std::sin(b)} * (0.5f + 0.3f * unit());
            in.maxDistance = 9999.0f;
        }
        starts.push_back(in);
    }
    return starts;
}

void BM_SweepBox(benchmark::State& state) {
    const std::vector<engine::SweepInput> starts = sweepStarts(static_cast<SweepStart>(state.range(0)));
    const std::size_t period = static_cast<std::size_t>(state.range(1));
    engine::SweepContact contact;
    std::size_t i = 0;
    long hits = 0;
    for (auto _ : state) {
        hits += engine::CircleSweep::sweepBox(kBrick, starts[i++ & (period - 1)], contact);
        benchmark::DoNotOptimize(contact);
    }
    state.counters["hits/sweep"] = benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations()));
}

BENCHMARK(BM_LaunchCast);
BENCHMARK(BM_LaunchCastNoGrid);
BENCHMARK(BM_LaunchCastFirst);
BENCHMARK(BM_BounceCastFirst);
BENCHMARK(BM_BounceCast);
BENCHMARK(BM_BounceCastNoGrid);
BENCHMARK(BM_StepCast);
BENCHMARK(BM_StepCastNoGrid);
BENCHMARK(BM_AimCast);
BENCHMARK(BM_MoveBrick);
BENCHMARK(BM_SweepBox)->ArgsProduct({{0, 1, 2, 3}, {64, kSweepStarts}});

}  // namespace

BENCHMARK_MAIN();
