/*
 * Puts four pop-up panels into the scene the base fixture has loaded, then replaces the screens'
 * outside calls with recorders. Panels and screens share one ports object, and the recorders write
 * to the fixture's own counters and lists. A test typically opens a pop-up, steps past its input
 * block, taps a button by field name and reads what was recorded. A rewarded ad needs one more
 * move, because it ends only when the test calls the stored success or failure callback.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/save/UnifiedInventoryCurrencyType.h"
#include "data/user/UserData.h"
#include "screens/play/PlayScreensFixture.h"
#include "screens/play/StandInPlayPopups.h"
#include "screens/play/chance/UIGameLastChancePanel.h"
#include "screens/play/chance/UIWarningChancePopupPanel.h"
#include "screens/play/pause/UIGamePausePopupPanel.h"
#include "screens/play/pause/UIGameTemplatePopupPanel.h"

namespace Trelix6 {

// The play screens with the game's own pause, confirmation, last-chance and gift-box
// pop-ups from the built templates, a rewarded ad the test answers by hand, and the
// events, shop openings and last-chance answers recorded.
class PlayPopupsFixture : public PlayScreensFixture {
protected:
    // The pop-ups of the scene, and a shop that only records its tab.
    class RecordingPopups : public StandInPlayPopups {
    public:
        using StandInPlayPopups::StandInPlayPopups;
        // Keeps the tabs in the order they were asked for and opens nothing, so a test can check
        // both the tab and the number of requests.
        void OpenShop(ShopTab tab) override { Shops.push_back(tab); }
        std::vector<ShopTab> Shops;
    };

    // The trailing slash matters: the helpers below append a panel's object name straight to this
    // path.
    static constexpr const char* kRoot = "OverlayCanvas/PopupRoot/";

    void SetUp() override {
        PlayScreensFixture::SetUp();
        // A skip or fatal failure in the base only returns from the base's own SetUp. Without this
        // check the code below would go on to use an engine and ports that may never have been
        // created.
        if (IsSkipped() || HasFatalFailure()) return;
        // The factories capture this shared pointer by value, so they share ownership of the ports
        // and do not depend on the fixture's member.
        auto ports = ports_;
        // The four types have to be registered before the instantiate loop below, since the
        // templates' components are created through these factories.
        registry_.add(UIGameLastChancePanel::kTypeName,
                      [ports](engine::GameObject& go, const nlohmann::json&) -> engine::Component& {
                          return go.addComponent<UIGameLastChancePanel>(ports);
                      });
        registry_.add(UIWarningChancePopupPanel::kTypeName,
                      [ports](engine::GameObject& go, const nlohmann::json&) -> engine::Component& {
                          return go.addComponent<UIWarningChancePopupPanel>(ports);
                      });
        registry_.add(UIGamePausePopupPanel::kTypeName,
                      [ports](engine::GameObject& go, const nlohmann::json&) -> engine::Component& {
                          return go.addComponent<UIGamePausePopupPanel>(ports);
                      });
        registry_.add(UIGameTemplatePopupPanel::kTypeName,
                      [](engine::GameObject& go, const nlohmann::json&) -> engine::Component& {
                          return go.addComponent<UIGameTemplatePopupPanel>();
                      });
        engine::GameObject* root = engine_->find("OverlayCanvas/PopupRoot");
        ASSERT_NE(root, nullptr);
        for (const char* name : {"UIGameLastChancePanel", "UIWarningChancePopupPanel", "UIGamePausePopupPanel",
                                 "UIGameTemplatePopupPanel"}) {
            ASSERT_NE(loader_->instantiate(name, root), nullptr) << name << ": " << loader_->lastError();
            // Makes each panel reachable through the Field port, for example
            // TheUIGamePausePopupPanel leads to OverlayCanvas/PopupRoot/UIGamePausePopupPanel. The
            // port reads the map at each call, so entries added after the board was made still
            // count.
            fields_[std::string("The") + name] = std::string(kRoot) + name;
        }
        // The stand-ins given to the screens at creation stay alive with the fixture.
        standIns_ = ports_->Popups;
        popups_ = std::make_shared<RecordingPopups>(ports_->Field);
        ports_->Popups = popups_;
        // Reads the flag at each call, so a test can make an ad available or unavailable halfway
        // through.
        ports_->IsRewardedShowable = [this] { return adReady_; };
        // The click is reported at once, while success and failure are kept for the test to call.
        // A second ad replaces the callbacks of the first, so answer one before showing the next.
        ports_->ShowRewarded = [this](std::function<void()> click, std::function<void()> success,
                                      std::function<void()> fail) {
            ++adsShown_;
            if (click) click();
            adSuccess_ = std::move(success);
            adFail_ = std::move(fail);
        };
        // All log ports write to one list with a prefix for each, so a test can check the order
        // across kinds of event. A flow event with key A and value B is stored as "FlowInGame
        // A/B".
        ports_->LogServiceEtc = [this](const std::string& v) { events_.push_back("Service_Etc " + v); };
        ports_->LogEventService = [this](const std::string& k, const std::string& v) {
            events_.push_back("Service_" + k + " " + v);
        };
        ports_->LogEventGoldSpend = [this](const std::string& id) { events_.push_back("GoldSpend " + id); };
        ports_->LogInGameFlowEvent = [this](const std::string& k, const std::string& v) {
            events_.push_back("FlowInGame " + k + "/" + v);
        };
    }

    engine::GameObject* Popup(const char* name) { return engine_->find(std::string(kRoot) + name); }
    engine::GameObject* PopupField(const char* popup, std::string_view name) {
        return ScreenFieldsOf(std::string(kRoot) + popup, name);
    }
    // Looks at the whole chain of parents, so a field that is itself active still counts as not
    // shown while its pop-up is closed. A missing field counts as not shown too.
    bool Shown(const char* popup, std::string_view name) {
        engine::GameObject* go = PopupField(popup, name);
        return go && go->activeInHierarchy();
    }
    void Tap(const char* popup, std::string_view button) { Press(std::string(kRoot) + popup, button); }
    // Needs the panel to be in the scene, which SetUp asserts before any test body runs.
    UIGameLastChancePanel& LastChance() {
        return *Popup("UIGameLastChancePanel")->getComponent<UIGameLastChancePanel>();
    }
    UIGamePausePopupPanel& Pause() { return *Popup("UIGamePausePopupPanel")->getComponent<UIGamePausePopupPanel>(); }

    // The offer opened as after a loss; the answers are recorded, and a granted continue
    // raises the play's tier as the play controller does.
    void OpenLastChance() {
        // The tier stops at 2 while the log count goes on rising: after three granted continues
        // from zero the tier has gone 1, 2, 2 and the log count is 3. A refusal is recorded but
        // changes neither.
        popups_->OpenLastChance([this](bool use) {
            answers_.push_back(use);
            if (!use) return;
            UserData::PlayRecordInfo& record = UserData::Instance().LastPlayRecordInfo();
            record.LastChanceCount = std::min(record.LastChanceCount + 1, 2);
            ++record.LastChanceRealLogCount;
        });
    }
    // Writes the amount straight into the user's currency entry, so no purchase or reward has to
    // be played to reach a given balance.
    void SetGold(std::int64_t gold) {
        UserData::Instance().GetCurrency(UnifiedInventoryCurrencyType::Gold)->Quantity = gold;
    }
    std::int64_t Gold() { return UserData::Instance().GetCurrencyQuantity(UnifiedInventoryCurrencyType::Gold); }
    // Past the pop-up's half-second input block, so that its buttons take presses.
    void PastInputBlock() { StepSeconds(0.55f); }

    std::shared_ptr<IPlayPopups> standIns_;
    std::shared_ptr<RecordingPopups> popups_;
    // No ad is available until a test sets this.
    bool adReady_ = false;
    int adsShown_ = 0;
    // Empty until the first ad is shown; call one of them to end that ad.
    std::function<void()> adSuccess_, adFail_;
    std::vector<std::string> events_;
    std::vector<bool> answers_;
};

}  // namespace Trelix6
