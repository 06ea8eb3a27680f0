/*
 * Exercises a queue that lets other threads hand work to the thread that drains it. The first two
 * tests call drain() by hand on a bare queue, while the last lets a whole engine do it inside
 * step(). The actions write to plain variables without locks, which works because they run on the
 * test's own thread and not on the posters'.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/MainThreadQueue.h"

namespace {

TEST(MainThreadQueueTest, ActionsFromManyThreadsRunOnTheDrainingThreadInPostingOrder) {
    engine::MainThreadQueue queue;
    constexpr int kThreads = 4, kEach = 1000;
    // One list per poster, because order is checked only within a thread: each list must read 0 to
    // 999, however the four interleave.
    std::vector<std::vector<int>> seen(kThreads);
    const auto mainId = std::this_thread::get_id();
    bool offThread = false;
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t)
        posters.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i)
                queue.post([&, t, i] {
                    if (std::this_thread::get_id() != mainId) offThread = true;
                    seen[t].push_back(i);
                });
        });
    std::size_t ran = 0;
    while (ran < kThreads * kEach) {
        ran += queue.drain();
        if (ran == 0) std::this_thread::yield();
    }
    for (auto& p : posters) p.join();
    EXPECT_FALSE(offThread);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kEach));
        for (int i = 0; i < kEach; ++i) ASSERT_EQ(seen[t][i], i);
    }
}

TEST(MainThreadQueueTest, AnActionPostedWhileDrainingWaitsAndAFailingOneLosesNothing) {
    engine::MainThreadQueue queue;
    std::vector<int> order;
    queue.post([&] {
        order.push_back(1);
        queue.post([&] { order.push_back(3); });
    });
    queue.post([] { throw std::runtime_error("boom"); });
    queue.post([&] { order.push_back(2); });
    // The count takes in the action that threw but not the one posted during the drain, which
    // stays pending for the next call.
    EXPECT_EQ(queue.drain(), 3u);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(queue.pendingCount(), 1u);
    queue.drain();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

struct Watcher : engine::Behaviour {
    int* flag = nullptr;
    int seenInUpdate = -1;
    void update() override { seenInUpdate = *flag; }
};

TEST(MainThreadQueueTest, TheFrameDrainsAfterInputAndBeforeUpdates) {
    engine::Engine e;
    e.makeCurrent();
    int flag = 0;
    int atInput = -1;
    auto& w = e.createObject("w").addComponent<Watcher>();
    w.flag = &flag;
    e.addHook(engine::Engine::Phase::Input, [&] { atInput = flag; });
    // Joined before step(), so the action is surely queued when the frame starts.
    std::thread([&] { e.mainThread().post([&] { flag = 1; }); }).join();
    e.step(0.016f);
    EXPECT_EQ(atInput, 0);
    EXPECT_EQ(w.seenInUpdate, 1);
}

}  // namespace
