/*
 * Builds seven settings-related pop-ups over the menu and replaces the application's side with
 * recorders that tests read back. MakeSettingsContext supplies the callbacks; SetUp registers them
 * and then stores the built pop-ups in fields_, under the names that the Field callback looks up.
 * Tests open a pop-up through Show and advance time through Step, which also keeps the frame count
 * used to stamp the first stage's start.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "screens/menu/MenuFixture.h"
#include "screens/menu/settings/SettingsComponents.h"
#include "screens/menu/settings/UICSPanel.h"
#include "screens/menu/settings/UIHelpPanel.h"
#include "screens/menu/settings/UILanguagePanel.h"
#include "screens/menu/settings/UIRatingPanel.h"
#include "screens/menu/settings/UISaveLoadPanel.h"
#include "screens/menu/settings/UISettingPanel.h"
#include "screens/menu/settings/UITermsPanel.h"

namespace Trelix6 {

// The settings and the small menu pop-ups from the built templates, over the menu fixture,
// with the application's side recorded: the input blocker, the state messages, the first
// player's report and event, the reminders and the pages.
class SettingsFixture : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        if (IsSkipped()) return;
        // The context is handed over before the pop-ups are in fields_. That works because Field
        // searches the map at the time of the call, not when the context is made.
        SettingsComponents::Register(registry_, MakeSettingsContext());
        engine::GameObject& overlay = *Find("OverlayCanvas");
        const std::vector<std::pair<const char*, const char*>> popups = {
            {"TheUISettingPanel", "UISettingPanel"},   {"TheUIHelpPanel", "UIHelpPanel"},
            {"TheUILanguagePanel", "UILanguagePanel"}, {"TheUICSPanel", "UICSPanel"},
            {"TheUISaveLoadPanel", "UISaveLoadPanel"}, {"TheUIRatingPanel", "UIRatingPanel"},
            {"TheUITermsPanel", "UITermsPanel"}};
        for (const auto& [field, name] : popups) {
            fields_[field] = loader_->instantiate(name, &overlay);
            ASSERT_NE(fields_[field], nullptr) << loader_->lastError();
        }
    }

    SettingsContext MakeSettingsContext() {
        SettingsContext c;
        c.Field = [this](std::string_view field) -> engine::GameObject* {
            auto it = fields_.find(std::string(field));
            return it == fields_.end() ? nullptr : it->second;
        };
        c.Instantiate = [this](const std::string& name, engine::GameObject& parent) {
            return loader_->instantiate(name, &parent);
        };
        // A running balance: a block adds 1 and a release takes 1 away, so 0 means that the two
        // were paired.
        c.SetPreventEmpty = [this](bool block) { preventEmpty_ += block ? 1 : -1; };
        c.EnterMainAfterCloudLoad = [this] { ++mainEntries_; };
        c.StartFirstPlayerStage = [this] { stageZeroAt_.push_back(frame_); };
        // Success is reported before this call returns, so the caller's continuation runs in the
        // same frame.
        c.QueueFirstUserReport = [this](std::function<void(bool)> done) {
            ++reports_;
            if (done) done(true);
        };
        // Keeps the name and the first parameter: an event shop with a=1 and b=2 is stored as shop
        // a=1.
        c.LogEvent = [this](const std::string& name, const SettingsContext::EventParams& params) {
            events_.push_back(name + (params.empty() ? "" : " " + params[0].first + "=" + params[0].second));
        };
        c.SetPush = [this] { reminders_.push_back("SetPush"); };
        c.ClearShowing = [this] { reminders_.push_back("ClearShowing"); };
        c.ClearAll = [this] { reminders_.push_back("ClearAll"); };
        c.ShowBanner = [this] { ++banners_; };
        c.Links = &links_;
        c.PrivacyPolicyAddress = "https://privacy.example.test";
        c.StorePageAddress = "market://details?id=trelix.test";
        return c;
    }

    template <class T>
    T* Popup(const char* field) {
        // The field must be a name stored by SetUp, since operator[] adds a null entry for an
        // unknown one and the result is dereferenced.
        return fields_[field]->getComponent<T>();
    }
    // Shows the pop-up's object and opens it, as the registry does.
    template <class T>
    T* Show(const char* field) {
        fields_[field]->setActive(true);
        T* p = Popup<T>(field);
        p->Open();
        return p;
    }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            // Counted before the frame runs, so work done in the first stepped frame is stamped 1.
            // Calling Frames directly leaves the count alone.
            ++frame_;
            Frames(1);
        }
    }

    int preventEmpty_ = 0;
    int mainEntries_ = 0;
    int reports_ = 0;
    int banners_ = 0;
    int frame_ = 0;
    std::vector<int> stageZeroAt_;
    std::vector<std::string> events_;
    std::vector<std::string> reminders_;
};

}  // namespace Trelix6
