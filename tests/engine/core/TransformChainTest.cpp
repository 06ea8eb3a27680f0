/*
 * Holds the engine's Transform against a plain recomposition through the parents and compares the
 * floats bit by bit. The reference functions read only local values and parent links, so a stale
 * world value inside Transform cannot leak into the expected result. One test runs random chains
 * with awkward numbers, one walks through moves and parent changes worked out by hand, and the
 * last checks that world positions stay put while the global stamp does. The random tests use
 * fixed seeds, so a failing run can be repeated.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"

using namespace engine;

namespace {

// The placement composed one parent at a time, as a chain of turned, scaled and offset
// parents does it: what every shortcut of Transform must give, bit for bit.
Vector3 turned(Vector3 v, float degrees) {
    // -0 compares equal to 0, so both skip the rotation. The skip is part of the expected bits:
    // multiplying by a zero sine would turn an infinite coordinate into NaN and could flip the
    // sign of a zero.
    if (degrees == 0.0f) return v;
    const Vector2 r = Vector2::rotate(v.xy(), degrees);
    return {r.x, r.y, v.z};
}

// Takes v from the local space of g to the world: at each level it scales, then turns, then
// offsets, and moves on to the parent. A null g returns v as it is, so passing an object's parent
// together with its local position gives its world position, for a root object too.
Vector3 referenceTransformPoint(const GameObject* g, Vector3 v) {
    for (; g; g = g->parent()) {
        const Transform& t = g->transform();
        const Vector3 s = t.localScale();
        if (s != Vector3::one()) v = {v.x * s.x, v.y * s.y, v.z * s.z};
        v = turned(v, t.localRotation()) + t.localPosition();
    }
    return v;
}

// Undoes referenceTransformPoint. The recursion reaches the root first, so the outermost parent is
// undone first, and each level reverses the order of steps: subtract the position, turn back,
// divide by the scale.
Vector3 referenceInverse(const GameObject* g, Vector3 w) {
    if (!g) return w;
    Vector3 v =
        turned(referenceInverse(g->parent(), w) - g->transform().localPosition(), -g->transform().localRotation());
    const Vector3 s = g->transform().localScale();
    if (s == Vector3::one()) return v;
    // An axis scaled to 0 has no inverse; it maps to 0 here, not to infinity or NaN.
    auto div = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}

// Comparing with == would not do: it takes +0 and -0 as equal and holds NaN unequal to itself.
bool sameBits(Vector3 a, Vector3 b) {
    return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
           std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) &&
           std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z);
}

class TransformChainTest : public ::testing::Test {
protected:
    Engine engine;
    void SetUp() override {
        engine.makeCurrent();
        engine.createScene("Main", 1);
    }
};

// Values where "+ 0" and "- 0" matter: signed zeros, tiny and huge numbers, infinities, NaN.
float awkward(std::mt19937& rng) {
    static const float special[] = {0.0f,
                                    -0.0f,
                                    1e-45f,
                                    -1e-45f,
                                    1e38f,
                                    -3.5f,
                                    std::numeric_limits<float>::infinity(),
                                    std::numeric_limits<float>::quiet_NaN()};
    // The table has eight entries and k runs from 0 to 15, so about half of the values are special
    // and the rest are ordinary numbers from -20 to 20.
    std::uniform_int_distribution<int> pick(0, 15);
    const int k = pick(rng);
    if (k < 8) return special[k];
    return std::uniform_real_distribution<float>(-20.0f, 20.0f)(rng);
}

TEST_F(TransformChainTest, WorldValuesMatchTheParentByParentCompositionBitForBit) {
    std::mt19937 rng(7);
    // Parents at the origin (+0 or -0), turned by 0 or -0, scaled by 1, and others that are not.
    const Vector3 offsets[] = {{0.0f, 0.0f, 0.0f}, {-0.0f, 0.0f, 0.0f}, {0.0f, -0.0f, -0.0f}, {0.25f, -1.5f, 0.0f}};
    const float turns[] = {0.0f, -0.0f, 30.0f};
    const Vector3 scales[] = {{1.0f, 1.0f, 1.0f}, {2.0f, 0.5f, 1.0f}};
    for (int round = 0; round < 400; ++round) {
        // A chain of four objects: the root, two between, and the leaf at the back, which is the
        // one being measured.
        GameObject& root = engine.createObject("root");
        GameObject* g = &root;
        std::vector<GameObject*> chain{g};
        for (int depth = 0; depth < 3; ++depth) {
            g = &g->createChild("c");
            chain.push_back(g);
        }
        for (GameObject* c : chain) {
            c->transform().setLocalPosition(offsets[rng() % 4]);
            // About one turn in three is 30 degrees and one scale in five is not 1. The rest are
            // plain, so chains come up with no plain parent, some, or nothing but plain ones.
            c->transform().setLocalRotation(turns[rng() % 3 == 0 ? 2 : rng() % 2]);
            c->transform().setLocalScale(scales[rng() % 5 == 0 ? 1 : 0]);
        }
        GameObject& leaf = *chain.back();
        for (int i = 0; i < 20; ++i) {
            const Vector3 local{awkward(rng), awkward(rng), awkward(rng)};
            leaf.transform().setLocalPosition(local);
            ASSERT_TRUE(sameBits(leaf.transform().position(), referenceTransformPoint(leaf.parent(), local)));
            const Vector3 world{awkward(rng), awkward(rng), awkward(rng)};
            leaf.transform().setPosition(world);
            // setPosition takes a world point but stores a local one, so the expected value is the
            // world point brought back through the parents, without the leaf itself.
            ASSERT_TRUE(sameBits(leaf.transform().localPosition(), referenceInverse(leaf.parent(), world)));
            // Here the leaf's own placement counts as well, so the reference starts at the leaf
            // and not at its parent. That placement is the one setPosition has just stored.
            ASSERT_TRUE(sameBits(leaf.transform().transformPoint(local), referenceTransformPoint(&leaf, local)));
            ASSERT_TRUE(sameBits(leaf.transform().inverseTransformPoint(world), referenceInverse(&leaf, world)));
            ASSERT_TRUE(sameBits(root.transform().position(), root.transform().localPosition()));
            // Now and then a parent moves off the origin or back onto it, or the leaf moves
            // to another parent and back.
            if (i % 5 == 1) {
                leaf.setParent(chain[rng() % 2]);
                // setPosition above replaced the local position, so it is written again before the
                // check under the new parent. The leaf then goes back to chain[2], its parent from
                // the start.
                leaf.transform().setLocalPosition(local);
                ASSERT_TRUE(sameBits(leaf.transform().position(), referenceTransformPoint(leaf.parent(), local)));
                leaf.setParent(chain[chain.size() - 2]);
            }
            // Picks one of the three objects above the leaf. The checks of the next pass read the
            // result, and the last such move is at i = 17, so passes still follow it.
            if (i % 7 == 3) chain[rng() % 3]->transform().setLocalPosition(offsets[rng() % 4]);
        }
        engine.destroy(root);
        engine.step(0.01f);
    }
}

// The leaf's world position is read after each change, so a value kept from before a parent moved
// would show at once.
TEST_F(TransformChainTest, ChildrenFollowWhenAParentOrAGrandparentMovesOrTheyChangeParent) {
    GameObject& root = engine.createObject("root");
    GameObject& mid = root.createChild("mid");
    GameObject& leaf = mid.createChild("leaf");
    GameObject& other = engine.createObject("other");
    leaf.transform().setLocalPosition({1.0f, 2.0f, 0.0f});
    EXPECT_EQ(leaf.transform().position(), Vector3(1.0f, 2.0f, 0.0f));

    root.transform().setLocalPosition({10.0f, 0.0f, 0.0f});
    EXPECT_EQ(leaf.transform().position(), Vector3(11.0f, 2.0f, 0.0f));
    root.transform().setLocalPosition({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(leaf.transform().position(), Vector3(1.0f, 2.0f, 0.0f));

    mid.transform().setLocalRotation(90.0f);
    // A quarter turn takes (1, 2) to (-2, 1); the comparison is near because sine and cosine
    // round.
    EXPECT_NEAR(leaf.transform().position().x, -2.0f, 1e-5f);
    mid.transform().setLocalRotation(0.0f);
    root.transform().setLocalScale({2.0f, 2.0f, 1.0f});
    EXPECT_EQ(leaf.transform().position(), Vector3(2.0f, 4.0f, 0.0f));
    // With the root scaled by 2, the world point (6, 8) is stored as the local (3, 4). That local
    // value stays when the scale goes back to 1, so the world position becomes (3, 4).
    leaf.transform().setPosition({6.0f, 8.0f, 0.0f});
    EXPECT_EQ(leaf.transform().localPosition(), Vector3(3.0f, 4.0f, 0.0f));
    root.transform().setLocalScale({1.0f, 1.0f, 1.0f});
    EXPECT_EQ(leaf.transform().position(), Vector3(3.0f, 4.0f, 0.0f));

    other.transform().setLocalPosition({0.0f, -5.0f, 0.0f});
    // A change of parent keeps the local position, not the world one: (3, 4) under an offset of
    // (0, -5) lands at (3, -1).
    leaf.setParent(&other);
    EXPECT_EQ(leaf.transform().position(), Vector3(3.0f, -1.0f, 0.0f));
    leaf.setParent(&mid);
    EXPECT_EQ(leaf.transform().position(), Vector3(3.0f, 4.0f, 0.0f));
    // A parent that is plain again after it moved, with a child made meanwhile.
    GameObject& late = mid.createChild("late");
    late.transform().setLocalPosition({-0.0f, 1.0f, 0.0f});
    // A shortcut that returned the local position untouched would give -0 here.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(late.transform().position().x), 0u);  // -0 + 0 is +0
    mid.transform().setLocalPosition({0.5f, 0.0f, 0.0f});
    EXPECT_EQ(late.transform().position(), Vector3(0.5f, 1.0f, 0.0f));
}

// Code that read a world position may keep it while Transform::lastStamp() stays put: every
// change that can move an object in the world (its own placement, a parent's, a change of
// parent) takes a stamp, so an unchanged stamp means every world position is as it was.
TEST_F(TransformChainTest, AWorldPositionChangesOnlyWithANewStamp) {
    std::vector<GameObject*> objects;
    GameObject& root = engine.createObject("root");
    // The tree is root > a > b > c, with "other" as a second root.
    objects = {&root, &root.createChild("a"), &engine.createObject("other")};
    objects.push_back(&objects[1]->createChild("b"));
    objects.push_back(&objects[3]->createChild("c"));
    std::mt19937 random(20261228);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const std::vector<float> values{0.0f, -0.0f, 1.0f, -2.5f, 0.5f, 3.0f};
    auto value = [&] { return values[static_cast<std::size_t>(pick(static_cast<int>(values.size())))]; };
    auto positions = [&] {
        std::vector<Vector3> p;
        for (GameObject* g : objects) p.push_back(g->transform().position());
        return p;
    };
    std::vector<Vector3> before = positions();
    std::uint64_t stamp = Transform::lastStamp();
    int moves = 0;
    for (int step = 0; step < 4000; ++step) {
        GameObject& g = *objects[static_cast<std::size_t>(pick(static_cast<int>(objects.size())))];
        Transform& t = g.transform();
        // Cases 0 to 6 write and the remaining two draws only read. The plain values 0 and 1 are
        // favoured for turn and scale.
        switch (pick(9)) {
            case 0: t.setLocalPosition({value(), value(), 0.0f}); break;
            case 1: t.setLocalRotation(pick(3) ? 0.0f : 90.0f); break;
            case 2: t.setLocalScale(pick(3) ? Vector3::one() : Vector3{2.0f, 0.5f, 1.0f}); break;
            case 3: t.setPosition({value(), value(), 0.0f}); break;
            case 4: t.setPositionAndRead({value(), value(), 0.0f}); break;
            case 5: t.setRotation(pick(2) ? 0.0f : 45.0f); break;
            case 6: {
                // A new parent that is not the object itself nor below it.
                GameObject* parent = objects[static_cast<std::size_t>(pick(static_cast<int>(objects.size())))];
                bool below = false;
                // Walks from the candidate up to its root. Meeting g on the way means the
                // candidate is g or lies below it, and taking it as parent would close a loop.
                for (GameObject* p = parent; p; p = p->parent()) below |= p == &g;
                if (!below) g.setParent(pick(4) ? parent : nullptr);
                break;
            }
            default: (void)t.position(); break;  // reads change nothing
        }
        const std::vector<Vector3> after = positions();
        // The rule is checked one way only: the same stamp must mean the same positions. A new
        // stamp without a move, as when a write repeats the old value, passes.
        if (Transform::lastStamp() == stamp) {
            for (std::size_t i = 0; i < after.size(); ++i)
                ASSERT_TRUE(sameBits(after[i], before[i])) << "object " << i << " moved without a stamp at step " << step;
        } else {
            ++moves;
        }
        before = after;
        stamp = Transform::lastStamp();
    }
    // This counts steps that took a stamp, whether or not anything moved, and shows that the
    // random mix did write often.
    EXPECT_GT(moves, 1000);
}

}  // namespace
