/*
 * Gives tests of the scene flow an engine with a headless backend, a scripted ad service and
 * freshly reset process-wide singletons. A test sets the hooks, then calls app(), which hands them
 * and the ads to the application object, and drives time with frames(). Ad calls land in the
 * journal, so a test can check their order against whatever else it records there.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/boot/ProcessSingletons.h"
#include "app/flow/ApplicationManager.h"
#include "app/flow/SceneInstanceManager.h"
#include "app/flow/SceneStateManager.h"
#include "app/ports/IAdService.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "framework/halcyx/UIPopup.h"
#include "framework/halcyx/UIPopupPanel.h"
#include "play/core/Constant.h"

// An ad service the test steers; it writes what is asked of it into a shared journal.
class ScriptedAds : public Trelix6::IAdService {
public:
    // A null journal turns recording off; a given one must outlive this object, which keeps only
    // the pointer.
    explicit ScriptedAds(std::vector<std::string>* journal = nullptr) : journal_(journal) {}
    bool showable = false;
    bool interstitialReady = false;
    bool interstitialShowing = false;
    int shown = 0;

    void Init() override {}
    bool IsShowable() override { return showable; }
    bool IsInterstitialReady() override {
        note("interstitial check");
        return interstitialReady;
    }
    void ShowInterstitial(std::function<void()> onClose) override {
        ++shown;
        note("interstitial shown");
        // The ad closes within the same call, so the caller's follow-up has already run when this
        // returns.
        if (onClose) onClose();
    }
    bool IsInterstitialShowing() override { return interstitialShowing; }
    bool IsRewardedShowing() override { return false; }

private:
    void note(const char* what) {
        if (journal_) journal_->push_back(what);
    }
    std::vector<std::string>* journal_;
};

// An engine of its own, the application object without the data and sound singletons,
// and a small main scene with a registry.
class FlowFixture : public ::testing::Test {
protected:
    engine::HeadlessBackend backend;
    // Declared after backend, the engine is destroyed before the backend it points to.
    engine::Engine engine;
    // Only the address is taken here: journal is declared later and not yet constructed.
    std::shared_ptr<ScriptedAds> ads = std::make_shared<ScriptedAds>(&journal);
    std::vector<std::string> journal;
    Trelix6::SceneFlowHooks hooks;

    void SetUp() override {
        engine.makeCurrent();
        engine.setBackend(&backend);
        engine.setActiveScene(engine.createScene("Main", 1));
        resetStatics();
    }
    void TearDown() override { resetStatics(); }

    static void resetStatics() { Trelix6::ProcessSingletons::ResetAll(); }

    // Each call configures again with the present hooks, so set them before asking for the
    // application.
    Trelix6::ApplicationManager& app() {
        Trelix6::AppServices services;
        services.Ads = ads;
        Trelix6::ApplicationManager::Configure(services, hooks);
        return Trelix6::ApplicationManager::Instance();
    }

    // A registry naming the given fields, each an object created under one root.
    Trelix6::SceneInstanceManager& registry(const std::vector<std::string>& fields) {
        engine::GameObject& root = engine.createObject("Scene");
        std::map<std::string, std::string, std::less<>> paths;
        for (const auto& f : fields) {
            root.createChild(f).setActive(false);
            paths[f] = "Scene/" + f;
        }
        engine::GameObject& go = engine.createObject("Registry");
        // The registry stays inactive until SetFieldPaths has run, so activation finds the paths
        // in place.
        go.setActive(false);
        auto& r = go.addComponent<Trelix6::SceneInstanceManager>();
        r.SetFieldPaths(paths);
        go.setActive(true);
        return r;
    }

    // The object at path must already exist.
    Net::Orvane::Halcyx::UIPopupPanel& popupOn(const std::string& path) {
        engine::GameObject* go = engine.find(path);
        return go->addComponent<Net::Orvane::Halcyx::UIPopupPanel>();
    }

    void frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) engine.step(dt);
    }
};
