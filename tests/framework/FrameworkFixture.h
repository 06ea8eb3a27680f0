/*
 * Gives each test a current engine with a headless backend and one scene, where time moves only
 * when the test calls `frames`.
 */
#pragma once

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/base/Log.h"
#include "framework/halcyx/UIPopup.h"
#include "framework/loader/ResourceAsyncLoader.h"
#include "framework/sound/SoundManager.h"

// An engine of its own per test, with the framework's process-wide state emptied before
// and after.
class FrameworkFixture : public ::testing::Test {
protected:
    // Declared before the engine, which is handed a pointer to it, so that it is destroyed after
    // the engine.
    engine::HeadlessBackend backend;
    engine::Engine engine;

    void SetUp() override {
        engine.makeCurrent();
        engine.setBackend(&backend);
        engine.createScene("Main", 1);
        resetStatics();
    }
    // Runs before the members are destroyed, so the static state is emptied while the engine still
    // exists.
    void TearDown() override { resetStatics(); }

    static void resetStatics() {
        Net::Orvane::Halcyx::UIPopup::ResetForTests();
        Net::Orvane::Halcyx::SoundManager::ResetForTests();
        Net::Orvane::Halcyx::ResourceAsyncLoader::ResetForTests();
    }

    // Each step covers `dt` seconds, so the time simulated is n * dt.
    void frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) engine.step(dt);
    }
    engine::GameObject& object(const char* name, engine::GameObject* parent = nullptr) {
        return engine.createObject(name, parent);
    }
};
