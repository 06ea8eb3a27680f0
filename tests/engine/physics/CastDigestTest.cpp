// Every bit of what casts return, over many generated casts, against digests recorded from
// the cast as it was first written: a faster walk, set-up or hit list must keep not only the
// hits the contract names but also the extra hits an until-first cast happens to keep, the
// order of hits at equal distances and the count, since a ball's play reads all of them.
// (Directions come from sqrt and division only, so the inputs are the same on any libm.)
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#define XXH_INLINE_ALL
#include <xxhash.h>

#include "engine/physics/PhysicsScene2D.h"
#include "engine/physics/PhysicsScene2DCast.h"
#include "support/OwnerHit.h"
#include "support/SeededRandom.h"

namespace engine {
namespace {

using Random = trelix::test::SeededRandom;
using Reach = PhysicsScene2D::CastReach;

using trelix::test::OwnerHit;

class Digest {
public:
    void add(std::uint32_t v) { words_.push_back(v); }
    void add(float v) { add(std::bit_cast<std::uint32_t>(v)); }
    void add(Vector2 v) {
        add(v.x);
        add(v.y);
    }
    void addHit(std::uint32_t name, Vector2 centroid, Vector2 point, Vector2 normal, float distance) {
        add(name);
        add(centroid);
        add(point);
        add(normal);
        add(distance);
    }
    std::uint64_t value() const { return XXH64(words_.data(), words_.size() * sizeof(std::uint32_t), 0); }
    // Casts that returned more than one hit: the digest is not only of single answers.
    int several = 0;

private:
    std::vector<std::uint32_t> words_;
};

// The game's board: walls across the grid's border, a spare column beside each, bricks in
// cells (some filling their cell, so a ball touches two at once), a few turned ones.
struct Board {
    static constexpr float kCell = 0.64f;
    static constexpr float kLeft = -3.52f, kBottom = -4.8f;
    PhysicsScene2D scene{Rect{kLeft, kBottom, 7.04f + 2 * kCell, 14 * kCell}, kCell};
    std::vector<ColliderHandle> colliders;

    explicit Board(Random& rng) {
        const float x0 = kLeft + kCell, x1 = kLeft + 7.04f + kCell, y0 = kBottom + kCell, y1 = kBottom + 13 * kCell;
        auto wall = [&](Vector2 centre, Vector2 size, int layer) {
            ColliderDesc2D d;
            d.position = centre;
            d.layer = layer;
            add(scene.addBox(size, d));
        };
        wall({x0 - 5.0f, 0.0f}, {10.0f, 40.0f}, 10);
        wall({x1 + 5.0f, 0.0f}, {10.0f, 40.0f}, 10);
        wall({0.0f, y1 + 5.0f}, {30.0f, 10.0f}, 10);
        wall({0.0f, y0 - 5.0f}, {30.0f, 10.0f}, 11);
        for (int c = 0; c < 11; ++c)
            for (int r = 2; r < 12; ++r) {
                if (rng.below(4) == 0) continue;
                ColliderDesc2D d;
                d.layer = rng.below(9) == 0 ? 8 : 9;
                d.position = {x0 + kCell * (static_cast<float>(c) + 0.5f), y0 + kCell * (static_cast<float>(r) + 0.5f)};
                const int kind = rng.below(12);
                if (kind == 0) {
                    d.rotation = rng.range(0.0f, 90.0f);
                    add(scene.addBox({0.5f, 0.5f}, d));
                } else if (kind == 1) {
                    const Vector2 tri[] = {{-0.32f, -0.32f}, {0.32f, -0.32f}, {-0.32f, 0.32f}};
                    add(scene.addPolygon(tri, d));
                } else {
                    const float side = kind < 7 ? kCell : 0.6f;
                    add(scene.addBox({side, side}, d));
                }
            }
    }
    void add(ColliderHandle h) {
        scene.setOwner(h, 1000 + h.index);
        colliders.push_back(h);
    }
};

Vector2 randomDirection(Random& rng) {
    switch (rng.below(12)) {
        case 0: return {};
        case 1: return {rng.below(2) ? 1.0f : -1.0f, 0.0f};
        case 2: return {0.0f, rng.below(2) ? 1.0f : -1.0f};
        default: return {rng.range(-1.0f, 1.0f), rng.range(-1.0f, 1.0f)};
    }
}

// Casts from anywhere, of every reach, size and buffer, into both kinds of record.
Digest generatedCasts() {
    Random rng(424242u);
    Board board(rng);
    PhysicsScene2D& scene = board.scene;
    Digest digest;
    constexpr std::array<Reach, 3> reaches{Reach::Whole, Reach::First, Reach::FirstAhead};
    for (int cast = 0; cast < 200000; ++cast) {
        const Vector2 origin{rng.range(-5.0f, 5.0f), rng.range(-6.0f, 6.0f)};
        const Vector2 dir = randomDirection(rng);
        const float radius = rng.pick(std::array<float, 4>{0.0f, 0.09f, 0.13f, 0.5f});
        const float distance = rng.pick(std::array<float, 4>{0.0f, 0.3f, 3.0f, 9999.0f});
        const std::int32_t mask = rng.pick(std::array<std::int32_t, 3>{-1, (1 << 9) | (1 << 10) | (1 << 11), 1 << 9});
        const std::size_t cap = rng.pick(std::array<std::size_t, 4>{16, 3, 2, 1});
        const Reach reach = reaches[static_cast<std::size_t>(rng.below(3))];
        const ColliderHandle passing =
            rng.below(2) ? board.colliders[static_cast<std::size_t>(rng.below(static_cast<int>(board.colliders.size())))]
                         : ColliderHandle{};
        if (rng.below(2)) {
            std::array<OwnerHit, 16> hits{};
            const int n = scene.castInto(origin, radius, dir, distance, mask, std::span(hits).first(cap), reach, passing,
                                         [](std::uintptr_t owner) { return owner % 13 != 5; });
            digest.add(static_cast<std::uint32_t>(n));
            digest.several += n > 1;
            for (int i = 0; i < n; ++i) {
                const OwnerHit& h = hits[static_cast<std::size_t>(i)];
                digest.addHit(static_cast<std::uint32_t>(h.owner), h.centroid, h.point, h.normal, h.distance);
            }
        } else {
            PhysicsScene2D::CastOptions options;
            options.untilFirst = reach != Reach::Whole;
            options.ahead = reach == Reach::FirstAhead;
            options.passing = passing;
            std::array<CastHit2D, 16> hits{};
            const int n = scene.circleCast(origin, radius, dir, distance, mask, std::span(hits).first(cap), options);
            digest.add(static_cast<std::uint32_t>(n));
            digest.several += n > 1;
            for (int i = 0; i < n; ++i) {
                const CastHit2D& h = hits[static_cast<std::size_t>(i)];
                digest.addHit(h.collider.index, h.centroid, h.point, h.normal, h.distance);
            }
        }
    }
    return digest;
}

// Balls flying as the game's do: each cast from the last contact, until the first hit past
// the collider just left, three hits kept; a ball that finds nothing starts again elsewhere.
Digest bouncingBalls() {
    Random rng(777u);
    Board board(rng);
    PhysicsScene2D& scene = board.scene;
    Digest digest;
    const std::int32_t mask = (1 << 9) | (1 << 10) | (1 << 11);
    for (int ball = 0; ball < 100; ++ball) {
        Vector2 pos{rng.range(-3.0f, 3.0f), -3.9f};
        Vector2 dir = Vector2{rng.range(-1.0f, 1.0f), 1.0f}.normalized();
        ColliderHandle last;
        for (int bounce = 0; bounce < 2000; ++bounce) {
            std::array<CastHit2D, 3> hits{};
            PhysicsScene2D::CastOptions options;
            options.untilFirst = true;
            options.passing = last;
            const int n = scene.circleCast(pos, 0.09f, dir, 9999.0f, mask, hits, options);
            digest.add(static_cast<std::uint32_t>(n));
            digest.several += n > 1;
            int found = -1;
            for (int i = 0; i < n; ++i) {
                const CastHit2D& h = hits[static_cast<std::size_t>(i)];
                digest.addHit(h.collider.index, h.centroid, h.point, h.normal, h.distance);
                if (found < 0 && h.collider != last) found = i;
            }
            if (found < 0) {
                pos = {rng.range(-3.0f, 3.0f), -3.9f};
                last = {};
                continue;
            }
            const CastHit2D& h = hits[static_cast<std::size_t>(found)];
            pos = h.centroid;
            dir = Vector2::reflect(dir, h.normal).normalized();
            last = h.collider;
        }
    }
    return digest;
}

TEST(CastDigest, GeneratedCastsReturnTheRecordedBits) {
    const Digest digest = generatedCasts();
    EXPECT_GT(digest.several, 40000) << "casts with several hits";
    EXPECT_EQ(digest.value(), 11085406298759223258ull);
}

TEST(CastDigest, BouncingBallsMeetTheRecordedHits) {
    const Digest digest = bouncingBalls();
    EXPECT_GT(digest.several, 25000) << "casts with several hits";
    EXPECT_EQ(digest.value(), 5200893425859538183ull);
}

}  // namespace
}  // namespace engine
