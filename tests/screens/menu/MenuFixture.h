/*
 * Stands up a real menu scene without a window, so tests can drive the menu and read back what it
 * did. SetUp builds a headless runtime on a temporary data folder, fills a component registry,
 * then instantiates nodes cut out of the built scene file. The menu reaches the world through the
 * callbacks from MakeContext, which write to plain members such as queue_, started_, events_ and
 * quits_, or read state_ and adReady_. A test changes those members or the player record, steps
 * frames, and checks the members, pools and label texts. TearDown undoes the process-wide state,
 * so one test does not leak into the next.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/save/UnifiedInventoryCurrencyType.h"
#include "data/user/UserData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/anim/AnimComponents.h"
#include "engine/base/Log.h"
#include "engine/base/ResourceStore.h"
#include "engine/pool/ObjectPool.h"
#include "engine/pool/PoolComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "data/manager/DataManager.h"
#include "framework/halcyx/UIPopup.h"
#include "framework/localization/ILocalizationSource.h"
#include "framework/localization/LocalizeTMText.h"
#include "play/controller/HeadlessPlayRuntime.h"
#include "screens/menu/IGameGoldCounter.h"
#include "screens/menu/IPlatformLinks.h"
#include "screens/menu/MenuComponents.h"
#include "screens/menu/MenuScreenStandIns.h"
#include "screens/menu/UICommonNotification.h"
#include "screens/menu/UIMainMenuPanel.h"
#include "support/BuiltAssets.h"
#include "support/TempFolder.h"

namespace Trelix6 {

// One root for the runtime, the resource store and SceneNode, so all three read the same build.
inline std::filesystem::path MenuTestAssets() { return trelix::test::BuiltAssets(); }

// The built localisation table in English, with no font changes.
class TableTexts : public Net::Orvane::Localization::ILocalizationSource {
    using LabelFont = Net::Orvane::Localization::LabelFont;
public:
    // A fixed language keeps expected texts the same whatever the machine is set to.
    SystemLanguage CurrentLanguage() override { return SystemLanguage::English; }
    // Every gap on the way to the text gives nullopt: no dictionary, no such key, a null row, a
    // row without texts, or no string for the language. The dictionary's find returns a pointer to
    // the value, not an iterator, hence the double dereferences.
    std::optional<std::string> Text(std::string_view key, SystemLanguage language) override {
        const auto& dict = DataManager::Instance().RawLocalizationDataCollection()->LocalizationDataDict;
        const auto* row = dict ? dict->find(std::string(key)) : nullptr;
        if (!row || !*row || !(*row)->Text) return std::nullopt;
        const auto* text = (*row)->Text->find(language);
        return text && *text ? std::optional<std::string>(**text) : std::nullopt;
    }
    std::optional<LabelFont> FontOf(SystemLanguage) override { return std::nullopt; }
    std::optional<SystemLanguage> LanguageOfFont(std::string_view) override { return std::nullopt; }
    int PendingLoads() override { return 0; }
};

// Links that remember what they were asked, or refuse.
class RecordingLinks : public IPlatformLinks {
public:
    // Makes ShareText throw before it records anything, so shares stays as it was. OpenPage
    // ignores the flag.
    bool refuse = false;
    std::vector<std::string> shares, pages;
    // The first argument is dropped; subject "A" and text "B" are kept as "A | B".
    void ShareText(const std::string&, const std::string& subject, const std::string& text) override {
        if (refuse) throw std::runtime_error("no activity to share with");
        shares.push_back(subject + " | " + text);
    }
    void OpenPage(const std::string& address) override { pages.push_back(address); }
};

// The main menu and the overlay's pools as the main scene builds them (the nodes are read
// from the built Main.json), on a headless engine with the built tables and a fresh
// player record. The flow around it is the test's: a state, a reward queue, recorded
// stage starts.
class MenuFixture : public ::testing::Test {
protected:
    // The length of one test frame: 70 frames make a second. Frame counts and expected distances
    // in the tests derive from it.
    static constexpr float kDt = 1.0f / 70.0f;

    // The order matters: the runtime supplies the engine, the loader needs engine, registry and
    // store, and the component types must be registered before BuildScene instantiates nodes that
    // use them.
    void SetUp() override {
        engine::Log::setConsoleEnabled(false);
        // The skip returns from SetUp here, with runtime_, loader_ and menu_ still null. TearDown
        // runs even so, which is why it tests logToken_ and runtime_ first.
        if (!std::filesystem::exists(MenuTestAssets() / "Scenes" / "Main.json")) GTEST_SKIP() << "no built assets";
        scratch_ = std::make_unique<trelix::test::TempFolder>("menu-test");
        folder_ = scratch_->path();
        HeadlessPlayRuntime::Options options;
        options.Assets = MenuTestAssets();
        options.DataFolder = folder_;
        options.Seed = 5;
        runtime_ = std::make_unique<HeadlessPlayRuntime>(options);
        engine_ = &runtime_->Engine();
        // Toasts and popups are tracked in static state, so whatever an earlier test left is
        // dropped before this scene exists.
        UICommonNotification::ResetAllNotify();
        Net::Orvane::Halcyx::UIPopup::ResetForTests();
        // The sink captures this fixture, so it has to be removed before the fixture dies; the
        // token is kept for that.
        logToken_ = engine::Log::addSink([this](const engine::LogEntry& e) { log_.push_back(e.text); });

        store_ = std::make_unique<engine::ResourceStore>(MenuTestAssets());
        // The loader is given the registry while it is still empty, because the pool components
        // registered below need the loader themselves.
        loader_ = std::make_unique<engine::SceneLoader>(*engine_, registry_, engine::SceneLoader::resolverFor(*store_));
        // A missing animator file gives nullopt. With exceptions turned off, text that is not
        // valid JSON gives a discarded value instead of a throw.
        engine::registerAnimComponents(registry_, [this](const std::string& name) -> std::optional<nlohmann::json> {
            const auto text = store_->loadText("Animators/" + name + ".json");
            if (!text) return std::nullopt;
            return nlohmann::json::parse(*text, nullptr, false);
        });
        engine::registerPoolComponents(registry_, *loader_);
        engine::registerUiComponents(registry_);
        registry_.add("LocalizeTMText", [](engine::GameObject& go, const nlohmann::json& j) -> engine::Component& {
            auto& label = go.addComponent<Net::Orvane::Localization::LocalizeTMText>();
            label.Key = j.value("key", "");
            label.TMFontIndex = j.value("fontIndex", -1);
            return label;
        });
        // Set before BuildScene, so the labels created there already have a source of texts.
        Net::Orvane::Localization::LocalizeLabel::SetSource(std::make_shared<TableTexts>());
        MenuComponents::Register(registry_, MakeContext());
        BuildScene();
    }

    // Undoes SetUp, and copes with one that was skipped. The loader goes before the runtime whose
    // engine it was built on, and the scratch folder goes last because the runtime's data folder
    // lies inside it.
    void TearDown() override {
        if (logToken_) engine::Log::removeSink(logToken_);
        UICommonNotification::ResetAllNotify();
        Net::Orvane::Halcyx::UIPopup::ResetForTests();
        loader_.reset();
        Net::Orvane::Localization::LocalizeLabel::ResetForTests();
        if (runtime_) runtime_->Shutdown();
        scratch_.reset();
    }

    // The callbacks capture this and read the members when called, not now. A test can therefore
    // change state_ or adReady_ halfway and the menu sees the new value at its next call. They are
    // valid for as long as the fixture lives.
    UIMainMenuPanel::Context MakeContext() {
        UIMainMenuPanel::Context c;
        c.Screens = &screens_;
        c.Links = &links_;
        c.Instantiate = [this](const std::string& name, engine::GameObject& parent) {
            return loader_->instantiate(name, &parent);
        };
        MenuServices& s = c.Services;
        s.SceneState = [this] { return state_; };
        s.PlayNormalStage = [this](std::int32_t i) { started_.push_back(i); };
        // Infinity mode goes into the same list as the stage indices, as -1, so the order of
        // starts is kept.
        s.PlayInfinity = [this] { started_.push_back(-1); };
        s.QueueRewardInfo = [this](std::function<void()> f) { queue_.push_back(std::move(f)); };
        // First in, first out. An empty queue gives an empty function, which the caller has to
        // test before calling.
        s.TakeRewardInfo = [this]() -> std::function<void()> {
            if (queue_.empty()) return {};
            auto f = std::move(queue_.front());
            queue_.pop_front();
            return f;
        };
        // Looks up the nodes BuildScene stored by name; an unknown name gives null.
        s.RegistryField = [this](std::string_view field) -> engine::GameObject* {
            auto it = fields_.find(std::string(field));
            return it == fields_.end() ? nullptr : it->second;
        };
        s.QuitApplication = [this] { ++quits_; };
        // Analytics as "name:parameter=value" lines, and a rewarded ad that is ready or not.
        s.LogEventService = [this](std::string_view category, std::string_view value) {
            events_.push_back("Service_" + std::string(category) + ":Value=" + std::string(value));
        };
        s.LogEvent = [this](std::string_view name, std::string_view parameter, std::string_view value) {
            events_.push_back(std::string(name) + ":" + std::string(parameter) + "=" + std::string(value));
        };
        s.IsRewardedShowable = [this] { return adReady_; };
        // Runs to the end before returning: click first, then success or fail depending on
        // adReady_. A test can check the outcome right after the press, with no frame in between.
        // The count rises even when no ad is ready.
        s.ShowRewarded = [this](std::function<void()> click, std::function<void()> success, std::function<void()> fail) {
            ++adsShown_;
            if (click) click();
            if (adReady_ && success) success();
            if (!adReady_ && fail) fail();
        };
        return c;
    }

    // The Main.json node at a path of names ("MainCanvas/MainMenuPanel").
    static nlohmann::json SceneNode(const std::string& path) {
        // The file is read and parsed on each call, and the node is returned by value because doc
        // dies with the call.
        std::ifstream in(MenuTestAssets() / "Scenes" / "Main.json");
        nlohmann::json doc = nlohmann::json::parse(in);
        const nlohmann::json* nodes = &doc["roots"];
        const nlohmann::json* found = nullptr;
        std::size_t start = 0;
        // Walks one name per round. For "MainCanvas/MainMenuPanel" the slash is at 10, so the
        // first round looks for "MainCanvas" among the roots and moves start to 11; the second
        // finds no slash, looks for "MainMenuPanel" among the children and stops.
        while (start <= path.size()) {
            const std::size_t slash = path.find('/', start);
            const std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            found = nullptr;
            // The loop does not stop at a match, so among siblings of the same name the last one
            // wins.
            for (const auto& n : *nodes)
                if (n.value("name", "") == name) found = &n;
            if (!found) throw std::runtime_error("no node " + path);
            if (slash == std::string::npos) break;
            nodes = &(*found)["children"];
            start = slash + 1;
        }
        return *found;
    }

    // The overlay comes first, so fields_ is filled by the time the menu is instantiated and
    // RegistryField can answer it.
    void BuildScene() {
        engine::GameObject& overlay = engine_->createObject("OverlayCanvas");
        // Sorts the overlay above MainCanvas, which keeps its default order.
        overlay.addComponent<engine::Canvas>().setSortingOrder(10);
        overlay.addComponent<engine::GraphicRaycaster>();
        for (const char* name : {"UserRewardRoot", "UserRewardPool", "GetRewardInfoItemRoot", "GetRewardInfoItemPool",
                                 "UICommonNotificationRoot", "UICommonNotificationPool"})
            fields_[name] = loader_->instantiateNode(SceneNode(std::string("OverlayCanvas/") + name), &overlay, name);
        exitPanel_ = loader_->instantiateNode(SceneNode("OverlayCanvas/PopupRoot/ExitPanel"), &overlay, "ExitPanel");
        ASSERT_NE(exitPanel_, nullptr) << loader_->lastError();
        engine::GameObject& canvas = engine_->createObject("MainCanvas");
        canvas.addComponent<engine::Canvas>();
        canvas.addComponent<engine::GraphicRaycaster>();
        engine::GameObject* menu = loader_->instantiateNode(SceneNode("MainCanvas/MainMenuPanel"), &canvas, "MainMenuPanel");
        ASSERT_NE(menu, nullptr) << loader_->lastError();
        menu_ = menu->getComponent<UIMainMenuPanel>();
        ASSERT_NE(menu_, nullptr);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_->step(kDt);
    }
    // Rounds down and adds a frame, so the time asked for has passed: 0.45 s is 31.5 frames, which
    // becomes 32, about 0.457 s.
    void Seconds(float s) { Frames(static_cast<int>(s / kDt) + 1); }

    UserData& User() { return UserData::Instance(); }
    // Writes the record directly and tells nobody. The menu's counter keeps its old text until
    // OnForceCurrencyGold or OnChangeCurrencyGold runs.
    void SetGold(std::int64_t gold) { User().GetCurrency(UnifiedInventoryCurrencyType::Gold)->Quantity = gold; }
    // The field has to be one of the pool names BuildScene loads, such as "UserRewardPool".
    engine::ObjectPool* PoolOf(const char* field) { return fields_[field]->getComponent<engine::ObjectPool>(); }
    engine::GameObject* Find(const std::string& path) { return engine_->find(path); }
    std::string TextAt(const std::string& path) {
        engine::GameObject* go = Find(path);
        auto* t = go ? go->getComponent<engine::Text>() : nullptr;
        return t ? t->text() : "<none>";
    }
    // Counts lines that contain the needle, not the times it occurs within a line.
    int LogCount(const std::string& needle) const {
        int n = 0;
        for (const auto& line : log_)
            if (line.find(needle) != std::string::npos) ++n;
        return n;
    }

    std::unique_ptr<trelix::test::TempFolder> scratch_;
    std::filesystem::path folder_;  // the player record's folder, in scratch_
    std::unique_ptr<HeadlessPlayRuntime> runtime_;
    engine::Engine* engine_ = nullptr;
    std::unique_ptr<engine::ResourceStore> store_;
    engine::ComponentRegistry registry_;
    std::unique_ptr<engine::SceneLoader> loader_;
    MenuScreenStandIns screens_;
    RecordingLinks links_;
    MenuSceneState state_ = MenuSceneState::Main;
    std::deque<std::function<void()>> queue_;
    std::vector<std::int32_t> started_;
    std::map<std::string, engine::GameObject*> fields_;
    engine::GameObject* exitPanel_ = nullptr;
    UIMainMenuPanel* menu_ = nullptr;
    std::vector<std::string> log_;
    // 0 means no sink was added, as after a skipped SetUp.
    int logToken_ = 0;
    int quits_ = 0;
    std::vector<std::string> events_;
    bool adReady_ = true;
    int adsShown_ = 0;
};

}  // namespace Trelix6
