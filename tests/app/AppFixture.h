/*
 * Starts the whole game headless on a temporary data folder and gives tests the means to step it
 * and look at its state. A test builds options, passes them to start, and then advances the game
 * itself through frames or runTitle, since nothing runs between those calls. The helpers that read
 * the app need start to have been called first.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/boot/GameApp.h"
#include "app/boot/GameOptions.h"
#include "app/flow/ApplicationManager.h"
#include "app/flow/SceneStateManager.h"
#include "app/flow/TitleSceneEntry.h"
#include "engine/base/Log.h"
#include "support/BuiltAssets.h"
#include "support/TempFolder.h"

// A fresh data folder per test, and the whole game started headless on it.
class AppFixture : public ::testing::Test {
protected:
    trelix::test::TempFolder folder{"trelix-app-test"};
    std::filesystem::path dataDir = folder.path();

    // The app is destroyed before the fixture's folder goes, so anything it still writes on the
    // way out has a place to go.
    void TearDown() override { app.reset(); }

    static std::string assets() { return trelix::test::BuiltAssets().string(); }

    // Clock, seed and step are fixed so that runs repeat. With the default step, 70 frames make
    // one second.
    Trelix6::GameOptions options(const std::string& country = "US", float dt = 1.0f / 70.0f) {
        Trelix6::GameOptions o;
        o.Headless = true;
        o.DataDir = dataDir.string();
        o.Now = "2024-03-05T10:00:00";
        o.Seed = 7;
        o.Dt = dt;
        o.Country = country;
        o.Assets = assets();
        return o;
    }

    Trelix6::GameApp& start(const Trelix6::GameOptions& o) {
        // The old app must be gone before the next is built, so two never exist at once. Calling
        // start twice in a test is a restart on the same data folder.
        app.reset();
        app = std::make_unique<Trelix6::GameApp>(o);
        std::string error;
        // A failed start is recorded with its message but does not stop the test; the app is
        // returned all the same.
        EXPECT_TRUE(app->Start(error)) << error;
        return *app;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) app->StepFrame();
    }

    // Runs frames until the title routine is done (at most `limit`).
    void runTitle(int limit = 200) {
        for (int i = 0; i < limit; ++i) {
            if (auto* entry = titleEntry(); !entry || entry->IsDone()) break;
            app->StepFrame();
        }
        frames(2);
    }

    // Null when the object or its component is absent, which runTitle takes to mean that the title
    // is over.
    Trelix6::TitleSceneEntry* titleEntry() {
        auto* go = app->Engine().find("TitleSceneEntry");
        return go ? go->getComponent<Trelix6::TitleSceneEntry>() : nullptr;
    }

    static std::string state() {
        // Asked first, so that reading the state never calls Instance() on a missing manager.
        if (Trelix6::SceneStateManager::IsInstanceNull()) return "none";
        return std::string(Trelix6::SceneStateName(Trelix6::SceneStateManager::Instance().TheState));
    }

    std::vector<nlohmann::json> analyticsLines() const {
        std::vector<nlohmann::json> out;
        std::ifstream in(dataDir / "data" / "analytics.jsonl");
        std::string line;
        while (std::getline(in, line))
            if (!line.empty()) out.push_back(nlohmann::json::parse(line));
        return out;
    }

    std::unique_ptr<Trelix6::GameApp> app;
};
