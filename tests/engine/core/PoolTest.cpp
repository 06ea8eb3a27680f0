/*
 * Checks a pool that hands out game objects and takes them back for reuse. The fixture's factory
 * makes numbered children under the pool, each with a probe that writes its callbacks to a shared
 * log, so both counts and callback order can be compared. A spawn takes an idle copy or else asks
 * the factory; a despawn deactivates the copy and moves it back under the pool. Two tests use
 * pools of their own: one whose copies return themselves from a routine, and one without a
 * factory.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/base/Log.h"
#include "engine/pool/ObjectPool.h"
#include "engine/pool/Poolable.h"

using namespace engine;

namespace {

// Writes the engine's callbacks and the pool's into one log, so that their order relative to each
// other shows. The log is borrowed and must outlive the probe.
struct PooledProbe : Behaviour, Poolable {
    std::vector<std::string>* log;
    explicit PooledProbe(std::vector<std::string>* l) : log(l) {}
    void onEnable() override { log->push_back("enable"); }
    void onDisable() override { log->push_back("disable"); }
    void onSpawned(ObjectPool&) override { log->push_back("spawned"); }
    void onDespawned(ObjectPool&) override { log->push_back("despawned"); }
};

// Hands itself back one frame after it is shown, as the effect destroyers do.
struct SelfReturner : Behaviour {
    ObjectPool* pool;
    explicit SelfReturner(ObjectPool* p) : pool(p) {}
    void onEnable() override { startRoutine(run()); }
    // Started from onEnable, so every activation begins a fresh run, including that of a reused
    // copy.
    Routine run() {
        co_await NextFrame{};
        // Deactivates the object that owns this routine, so the routine is stopped from within its
        // own step. Nothing after this call may count on a later frame.
        pool->despawn(gameObject());
    }
};

class PoolTest : public ::testing::Test {
protected:
    // Declared before the engine and so destroyed after it; probes can still write here while the
    // engine is torn down.
    std::vector<std::string> log;
    Engine engine;
    ObjectPool* pool = nullptr;
    // Counts factory calls as well as numbering the names, so it stays put when a spawn reuses an
    // idle copy.
    int made = 0;

    void SetUp() override {
        engine.makeCurrent();
        engine.createScene("Main", 1);
        pool = &engine.createObject("BallPool").addComponent<ObjectPool>();
        pool->setFactory([this](GameObject& holder) {
            GameObject& go = holder.createChild("Ball" + std::to_string(made++));
            go.addComponent<PooledProbe>(&log);
            return &go;
        });
    }
};

TEST_F(PoolTest, SpawnDespawnReuseAndCounts) {
    pool->preload(2);
    EXPECT_EQ(pool->totalCount(), 2);
    EXPECT_EQ(pool->spawnedCount(), 0);
    // Drops whatever preloading wrote, so the first entries belong to the first spawn.
    log.clear();

    GameObject* a = pool->spawn();
    GameObject* b = pool->spawn();
    GameObject* c = pool->spawn();  // none idle: a new copy
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(made, 3);
    EXPECT_EQ(pool->spawnedCount(), 3);
    EXPECT_EQ(pool->totalCount(), 3);
    EXPECT_TRUE(a->activeInHierarchy());
    // The copy is enabled before onSpawned runs. On the way back the order is mirrored:
    // onDespawned comes first, then the disable.
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 2), (std::vector<std::string>{"enable", "spawned"}));

    log.clear();
    EXPECT_TRUE(pool->despawn(*b));
    EXPECT_EQ(log, (std::vector<std::string>{"despawned", "disable"}));
    EXPECT_FALSE(b->activeSelf());
    EXPECT_EQ(pool->spawnedCount(), 2);
    EXPECT_EQ(pool->despawnedCount(), 1);
    EXPECT_FALSE(pool->isSpawned(*b));

    EXPECT_EQ(pool->spawn(), b) << "an idle copy is reused before a new one is made";
    EXPECT_EQ(made, 3);
    pool->despawnAll();
    EXPECT_EQ(pool->spawnedCount(), 0);
    EXPECT_EQ(pool->despawnedCount(), 3);
}

TEST_F(PoolTest, SpawnPlacesUnderParentAndDespawnBringsItBack) {
    GameObject& board = engine.createObject("Board");
    board.transform().setPosition({5.0f, 0.0f, 0.0f});
    GameObject* ball = pool->spawn({1.0f, 2.0f, 0.0f}, 90.0f, &board);
    ASSERT_TRUE(ball);
    EXPECT_EQ(ball->parent(), &board);
    EXPECT_EQ(ball->transform().position(), Vector3(1.0f, 2.0f, 0.0f));
    EXPECT_FLOAT_EQ(ball->transform().rotation(), 90.0f);
    // The spawn position is in world space: x = 1 under a board at x = 5 gives a local x of 1 - 5
    // = -4.
    EXPECT_FLOAT_EQ(ball->transform().localPosition().x, -4.0f);
    pool->despawn(*ball);
    EXPECT_EQ(ball->parent(), &pool->gameObject());
    GameObject* again = pool->spawn();
    EXPECT_EQ(again->parent(), &pool->gameObject()) << "no parent given: under the pool";
    // A reused copy must not keep its last place, here (1, 2, 0).
    EXPECT_EQ(again->transform().position(), Vector3());
}

TEST_F(PoolTest, ForeignDoubleAndDestroyedObjects) {
    LogCapture logs;
    GameObject& stranger = engine.createObject("Stranger");
    EXPECT_FALSE(pool->despawn(stranger));
    EXPECT_TRUE(logs.contains("was not handed out by this pool"));
    GameObject* a = pool->spawn();
    GameObject* b = pool->spawn();
    EXPECT_TRUE(pool->despawn(*a));
    EXPECT_FALSE(pool->despawn(*a)) << "taken back twice";
    // The refused second return must not list the copy as idle twice, or two spawns could receive
    // the same object.
    EXPECT_EQ(pool->despawnedCount(), 1);
    engine.destroy(*b);
    EXPECT_EQ(pool->spawnedCount(), 0) << "a destroyed copy drops out at once";
    engine.step(0.01f);
    // The destroyed copy has left the total too, so only the returned one remains.
    EXPECT_EQ(pool->totalCount(), 1);
    EXPECT_NE(pool->spawn(), nullptr);
}

TEST_F(PoolTest, CopyHandsItselfBackFromItsOwnRoutineAndRestartsWhenReused) {
    ObjectPool& fx = engine.createObject("FxPool").addComponent<ObjectPool>();
    fx.setFactory([&](GameObject& holder) {
        GameObject& go = holder.createChild("Fx");
        go.addComponent<SelfReturner>(&fx);
        return &go;
    });
    GameObject* e = fx.spawn();
    // The spawn ran the routine up to its wait; this one frame resumes it and brings the copy
    // back.
    engine.step(0.01f);
    EXPECT_EQ(fx.spawnedCount(), 0);
    EXPECT_FALSE(e->activeSelf());
    EXPECT_EQ(fx.spawn(), e);
    EXPECT_EQ(fx.spawnedCount(), 1);
    engine.step(0.01f);
    EXPECT_EQ(fx.spawnedCount(), 0) << "the routine ran again for the reused copy";
}

TEST(PoolWithoutFactory, SpawnFailsWithAnError) {
    Engine engine;
    engine.makeCurrent();
    engine.createScene("Main", 1);
    LogCapture logs;
    ObjectPool& pool = engine.createObject("Empty").addComponent<ObjectPool>();
    EXPECT_EQ(pool.spawn(), nullptr);
    EXPECT_TRUE(logs.contains("no template"));
}

}  // namespace
