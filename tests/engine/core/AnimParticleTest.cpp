/*
 * Checks particle systems and line renderers as components on engine objects. A particle system
 * starts playing when added unless told not to, and then moves on either through simulate(), which
 * tests call for exact times, or through the engine's frame step. Being alive is more than having
 * particles: a system that is still playing counts too, and so can its children. The settings are
 * chosen so that counts and positions can be worked out by hand. Settings from JSON are refused
 * with an exception that names the bad property.
 */
#include <gtest/gtest.h>

#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/anim/LineRenderer.h"
#include "engine/anim/ParticleSystem.h"

using namespace engine;
using nlohmann::json;

namespace {

class ParticleTest : public ::testing::Test {
protected:
    Engine engine;
    void SetUp() override {
        engine.makeCurrent();
        engine.createScene("Main", 1);
    }
    ParticleSystem& make(GameObject& go, ParticleSystem::Settings s) {
        return go.addComponent<ParticleSystem>(std::move(s), 7u);
    }
    // Five particles at time 0 and none after, with equal lifetime limits so that all live exactly
    // 0.5 s within a cycle of 1 s.
    static ParticleSystem::Settings burst() {
        ParticleSystem::Settings s;
        s.duration = 1.0f;
        s.loop = false;
        s.rate = 0.0f;
        s.bursts = {{0.0f, 5}};
        s.lifetime = {0.5f, 0.5f};
        return s;
    }
};

TEST_F(ParticleTest, OneShotBurstIsAliveUntilItsCycleEndsAndItsParticlesDie) {
    GameObject& go = engine.createObject("Break");
    ParticleSystem& ps = make(go, burst());
    EXPECT_TRUE(ps.isPlaying()) << "plays on awake";
    EXPECT_EQ(ps.particles().size(), 5u) << "the start burst comes with play";
    ps.simulate(0.1f);
    EXPECT_EQ(ps.particles().size(), 5u);
    // The particles are now 0.6 s old, past their 0.5 s, but the cycle runs to 1 s. The next step
    // brings the time to 1.1 s and ends it.
    ps.simulate(0.5f);
    EXPECT_TRUE(ps.particles().empty());
    EXPECT_TRUE(ps.isAlive()) << "the cycle can still emit";
    ps.simulate(0.5f);
    EXPECT_FALSE(ps.isAlive());
}

TEST_F(ParticleTest, AliveWithChildrenAndEmissionSwitch) {
    GameObject& root = engine.createObject("Fx");
    GameObject& child = root.createChild("Sparks");
    ParticleSystem::Settings looping;
    looping.duration = 10.0f;
    looping.rate = 16.0f;
    looping.lifetime = {10.0f, 10.0f};
    ParticleSystem& parent = make(root, burst());
    ParticleSystem& sparks = make(child, looping);
    // The first argument leaves the child alone and the second removes the living particles, so
    // the parent is dead at once. The later stop(true) reaches the child but lets its particles
    // live on.
    parent.stop(false, true);
    EXPECT_FALSE(parent.isAlive(false));
    EXPECT_TRUE(parent.isAlive(true)) << "a child still plays";

    sparks.setEmissionEnabled(false);
    sparks.simulate(0.5f);
    EXPECT_TRUE(sparks.particles().empty());
    EXPECT_TRUE(sparks.isAlive()) << "a playing loop stays alive without emitting";
    EXPECT_FALSE(sparks.isEmitting());
    sparks.setEmissionEnabled(true);
    // Each step is worth 16 * 0.0625 = 1 particle, and 0.0625 is exact in binary, so no rounding
    // can shift the count. A total of 8 also shows that the half second with emission off left no
    // backlog.
    for (int i = 0; i < 8; ++i) sparks.simulate(0.0625f);
    EXPECT_EQ(sparks.particles().size(), 8u) << "16 a second";

    parent.stop(true);
    EXPECT_TRUE(parent.isAlive(true)) << "stopped particles play out";
    parent.clear(true);
    EXPECT_FALSE(parent.isAlive(true));
    parent.play(true);
    EXPECT_TRUE(sparks.isPlaying());
}

TEST_F(ParticleTest, ParticlesMoveAndFadeAndTheCapHolds) {
    ParticleSystem::Settings s;
    s.loop = false;
    s.rate = 0.0f;
    s.direction = 0.0f;
    s.spread = 0.0f;
    s.speed = {2.0f, 2.0f};
    s.lifetime = {1.0f, 1.0f};
    s.fadeOut = true;
    s.maxParticles = 3;
    s.playOnAwake = false;
    GameObject& go = engine.createObject("Trail");
    go.transform().setPosition({10.0f, 0.0f, 0.0f});
    ParticleSystem& ps = make(go, s);
    EXPECT_FALSE(ps.isAlive());
    // emit() works on a system that is not playing, but the cap of 3 cuts the five requested
    // particles short.
    ps.emit(5);
    ASSERT_EQ(ps.particles().size(), 3u);
    ps.simulate(0.5f);
    // After half of its 1 s life at speed 2 the particle has moved 1 along x and faded to alpha
    // 0.5. Its own position is relative to the object at x = 10, hence 11 in the world.
    const Particle& p = ps.particles()[0];
    EXPECT_NEAR(p.position.x, 1.0f, 1e-4f);
    EXPECT_NEAR(ps.worldPosition(p).x, 11.0f, 1e-4f);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-4f);
}

TEST_F(ParticleTest, ShowingRestartsAndHidingClears) {
    GameObject& go = engine.createObject("Fx");
    ParticleSystem& ps = make(go, burst());
    engine.step(0.05f);
    ASSERT_EQ(ps.particles().size(), 5u);
    EXPECT_NEAR(ps.particles()[0].age, 0.05f, 1e-6f) << "simulated in the frame update";
    go.setActive(false);
    EXPECT_TRUE(ps.particles().empty());
    EXPECT_FALSE(ps.isPlaying());
    // Showing the object plays the system from the start, so the burst comes again even though the
    // time scale is set to zero before the next frame.
    go.setActive(true);
    EXPECT_TRUE(ps.isPlaying());
    engine.setTimeScale(0.0f);
    engine.step(0.05f);
    EXPECT_EQ(ps.particles().size(), 5u) << "the start burst needs no time";
    ps.settings().unscaledTime = true;
    // settings() gives access to the live values, so the change counts from the next step: 100 *
    // 0.05 = 5 particles on top of the burst.
    ps.settings().rate = 100.0f;
    engine.step(0.05f);
    EXPECT_GT(ps.particles().size(), 5u) << "unscaled systems run while the game is paused";
}

TEST(ParticleSettings, JsonPropertiesAndErrors) {
    auto s = ParticleSystem::settingsFromJson(json::parse(
        R"({"duration": 2, "loop": false, "lifetime": [0.2, 0.4], "color": [1, 0, 0], "bursts": [{"time": 0, "count": 3}], "space": "world"})"));
    EXPECT_FLOAT_EQ(s.duration, 2.0f);
    EXPECT_FALSE(s.loop);
    EXPECT_FLOAT_EQ(s.lifetime.max, 0.4f);
    // A colour of three numbers is accepted and gets alpha 1.
    EXPECT_EQ(s.color, Color(1, 0, 0, 1));
    ASSERT_EQ(s.bursts.size(), 1u);
    EXPECT_EQ(s.space, ParticleSystem::Space::World);
    // The misspelt name is deliberate: an unknown property must be an error, or a typing mistake
    // in a data file would go unnoticed.
    const std::pair<const char*, const char*> bad[] = {
        {R"({"lifetme": 1})", "unknown property \"lifetme\""},
        {R"({"duration": 0})", "\"duration\" must be positive"},
        {R"({"color": [1, 0]})", "\"color\" must be"},
        {R"({"space": "screen"})", "\"space\""},
    };
    for (auto& [text, expected] : bad) {
        try {
            ParticleSystem::settingsFromJson(json::parse(text));
            ADD_FAILURE() << "accepted: " << text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
        }
    }
}

TEST(LineRendererTest, PointsWidthAndSpace) {
    Engine engine;
    engine.makeCurrent();
    engine.createScene("Main", 1);
    GameObject& go = engine.createObject("Bolt");
    go.transform().setPosition({1.0f, 2.0f, 0.0f});
    LineRenderer& line = go.addComponent<LineRenderer>();
    line.configure(json::parse(R"({"positions": [[0, 0], [1, 1]], "widthCurve": [[0, 0.2], [1, 0.6]],
                                   "sortingOrder": 5, "useWorldSpace": false, "color": [1, 1, 0, 0.5]})"));
    EXPECT_EQ(line.positionCount(), 2);
    // Halfway between the keys 0.2 and 0.6 the width is 0.4.
    EXPECT_NEAR(line.widthAt(0.5f), 0.4f, 1e-5f);
    EXPECT_EQ(line.sortingOrder(), 5);
    // With useWorldSpace off, points are relative to the object: (1, 1) plus its position (1, 2)
    // gives (2, 3).
    EXPECT_EQ(line.worldPosition(1), Vector3(2.0f, 3.0f, 0.0f));
    // Shrinking keeps the first point, so the one added next lands at index 1.
    line.setPositionCount(1);
    line.addPosition({5.0f, 5.0f, 0.0f});
    EXPECT_EQ(line.positionCount(), 2);
    EXPECT_EQ(line.position(1), Vector3(5.0f, 5.0f, 0.0f));
    EXPECT_EQ(line.position(9), Vector3()) << "out of range reads as zero";
    line.setWidthCurve({});
    line.setWidth(1.0f, 0.0f);
    // With the curve emptied, the width runs straight from 1 to 0, so a quarter of the way along
    // it is 0.75.
    EXPECT_NEAR(line.widthAt(0.25f), 0.75f, 1e-5f);
}

}  // namespace
