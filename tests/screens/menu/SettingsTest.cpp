/*
 * Drives the settings pop-up, those reached from it and the rating pop-up through their buttons
 * and toggles, and checks the effects on the account, the popup stack and the recorded application
 * calls. The cases put the account or the ad SDK into a known state, show a pop-up, act on it and
 * compare. GoogleTest builds a new fixture for each test, so the recorders start empty, while the
 * ad manager is shared and has to be reset by the case that configures it.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "framework/halcyx/UIPopup.h"
#include "framework/localization/LocalizationKeywordMapper.h"
#include "framework/localization/LocalizeTMText.h"
#include "screens/menu/SettingsFixture.h"
#include "services/FakeAdSdk.h"
#include "services/ads/ADManager.h"

namespace Trelix6 {
namespace {

using Net::Orvane::Halcyx::UIPopup;
using Lang = Net::Orvane::Localization::SystemLanguage;

// Shown tests the object's own flag, so an inactive parent does not matter, and a reference whose
// object is gone counts as not shown.
class SettingsTest : public SettingsFixture {
protected:
    void SetMuid(const std::string& id) { User().ThePackedUserData()->ThePackedUserPersonalData->MUID = id; }
    static bool Shown(const engine::WeakRef<engine::GameObject>& go) { return go.get() && go.get()->activeSelf(); }
};

// The switches are stored before the opening, so an alarm handler fired by syncing the toggles
// would leave a trace in reminders_. Icon 0 of a pair is the on picture and icon 1 the off
// picture.
TEST_F(SettingsTest, OpeningShowsTheSwitchesWithoutRunningTheirHandlers) {
    User().SetIsAlarm(true);
    User().SetIsSFX(false);
    User().SetIsBGM(true);
    auto* settings = Show<UISettingPanel>("TheUISettingPanel");
    EXPECT_TRUE(reminders_.empty()) << "the reminders were scheduled again by the opening";
    EXPECT_FALSE(settings->SFXToggle.get()->isOn());
    EXPECT_TRUE(settings->BGMToggle.get()->isOn());
    EXPECT_TRUE(settings->AlarmToggle.get()->isOn());
    EXPECT_FALSE(Shown(settings->SFXIconOnOff[0]));
    EXPECT_TRUE(Shown(settings->SFXIconOnOff[1]));
    EXPECT_TRUE(Shown(settings->AlarmIconOnOff[0]));
    EXPECT_FALSE(Shown(settings->AlarmIconOnOff[1]));
    EXPECT_FALSE(User().IsSFX());

    // A second opening after the switches changed elsewhere follows them, still quietly.
    User().SetIsAlarm(false);
    // There is no Close before this, so the sync has to work on a pop-up that is already shown.
    settings->Open();
    EXPECT_FALSE(settings->AlarmToggle.get()->isOn());
    EXPECT_TRUE(reminders_.empty());
}

// Here the toggles are flipped with setIsOn, which does run the handlers. Switching the alarm off
// calls ClearShowing and then ClearAll, in that order; switching it on calls SetPush alone.
TEST_F(SettingsTest, FlippingTheSwitchesStoresThemAndReschedulesOrClearsTheReminders) {
    User().SetIsAlarm(true);
    auto* settings = Show<UISettingPanel>("TheUISettingPanel");
    settings->AlarmToggle.get()->setIsOn(false);
    EXPECT_FALSE(User().IsAlarm());
    EXPECT_EQ(reminders_, (std::vector<std::string>{"ClearShowing", "ClearAll"}));
    EXPECT_TRUE(Shown(settings->AlarmIconOnOff[1]));
    reminders_.clear();
    settings->AlarmToggle.get()->setIsOn(true);
    EXPECT_TRUE(User().IsAlarm());
    EXPECT_EQ(reminders_, std::vector<std::string>{"SetPush"});

    settings->SFXToggle.get()->setIsOn(false);
    settings->BGMToggle.get()->setIsOn(false);
    EXPECT_FALSE(User().IsSFX());
    EXPECT_FALSE(User().IsBGM());
    EXPECT_TRUE(Shown(settings->BGMIconOnOff[1]));
    EXPECT_FALSE(Shown(settings->BGMIconOnOff[0]));
}

// The label takes at most ten characters of the id: 0123456789abcdef is cut after the 9, the five
// letters of short are kept whole, and an empty id leaves the bare prefix.
TEST_F(SettingsTest, LabelsShowTheBuildAndTenCharactersOfThePlayerId) {
    const struct {
        std::string muid, shown;
    } cases[] = {{"0123456789abcdef", "User ID : 0123456789"}, {"short", "User ID : short"}, {"", "User ID : "}};
    auto* settings = Show<UISettingPanel>("TheUISettingPanel");
    EXPECT_EQ(settings->VersionText.get()->text(), "android ver " + User().GetAppFullVersion());
    for (const auto& c : cases) {
        SetMuid(c.muid);
        // Open writes the settings label, so it has to run after the id changes and before support
        // is shown and copies the label.
        settings->Open();
        EXPECT_EQ(settings->UserIDText.get()->text(), c.shown);
        auto* cs = Show<UICSPanel>("TheUICSPanel");
        EXPECT_EQ(cs->UserIDText.get()->text(), c.shown) << "support copies the settings' label";
        cs->Close();
    }
    // Outside the consent-law region the consent button stays hidden.
    ASSERT_NE(settings->PrivacySettingsBtn.get(), nullptr);
    EXPECT_FALSE(settings->PrivacySettingsBtn.get()->gameObject().activeSelf());
}

// Language and support leave the settings active beneath them, while help deactivates the settings
// and its close button brings them back to the top of the stack. Language and support are each
// closed before the next button is pressed, so Peek shows what that press opened.
TEST_F(SettingsTest, HelpTakesThePlaceOfTheSettingsAndLanguageAndSupportOpenOnTop) {
    auto* settings = Show<UISettingPanel>("TheUISettingPanel");
    ASSERT_TRUE(settings->LanguageBtn.get()->press());
    EXPECT_EQ(UIPopup::LastPopupStack.Peek(), Popup<UILanguagePanel>("TheUILanguagePanel"));
    EXPECT_TRUE(fields_["TheUISettingPanel"]->activeSelf());
    Popup<UILanguagePanel>("TheUILanguagePanel")->Close();
    ASSERT_TRUE(settings->CSBtn.get()->press());
    EXPECT_EQ(UIPopup::LastPopupStack.Peek(), Popup<UICSPanel>("TheUICSPanel"));
    EXPECT_TRUE(fields_["TheUISettingPanel"]->activeSelf());
    Popup<UICSPanel>("TheUICSPanel")->Close();

    ASSERT_TRUE(settings->HelpBtn.get()->press());
    EXPECT_FALSE(fields_["TheUISettingPanel"]->activeSelf());
    EXPECT_EQ(UIPopup::LastPopupStack.Peek(), Popup<UIHelpPanel>("TheUIHelpPanel"));
    ASSERT_TRUE(Popup<UIHelpPanel>("TheUIHelpPanel")->CloseBtn.get()->press());
    EXPECT_FALSE(fields_["TheUIHelpPanel"]->activeSelf());
    EXPECT_TRUE(fields_["TheUISettingPanel"]->activeSelf());
    EXPECT_EQ(UIPopup::LastPopupStack.Peek(), settings);

    // The terms button opens a page at the privacy address and puts no pop-up on the stack, so one
    // press of the close button then empties it.
    ASSERT_TRUE(settings->TermsBtn.get()->press());
    EXPECT_EQ(links_.pages, std::vector<std::string>{"https://privacy.example.test"});
    ASSERT_TRUE(settings->CloseBtn.get()->press());
    EXPECT_TRUE(UIPopup::LastPopupStack.Empty());
}

// A button's index is the position of its keyword in the table, so the order is pinned first. Of
// the 17 entries, index 2 is ko, 7 is de, 14 is ar and 16 is hi-IN, and both the sampled cases and
// the later press rely on these positions.
TEST_F(SettingsTest, LanguageButtonsFollowTheKeywordTableAndNameThemselves) {
    const std::vector<std::string> order = {"en", "ja", "ko", "zhs", "zht", "fr", "pt", "de",   "es",
                                            "ru", "it", "th", "id",  "vi",  "ar", "fa", "hi-IN"};
    std::vector<std::string> keywords;
    for (const auto& [keyword, language] : LocalizationKeywordMapper::LanguageByKeyword()) keywords.push_back(keyword);
    ASSERT_EQ(keywords, order);

    auto* chooser = Show<UILanguagePanel>("TheUILanguagePanel");
    engine::GameObject& grid = chooser->TheGridLayoutGroup.get()->gameObject();
    ASSERT_EQ(grid.children().size(), order.size());
    const struct {
        std::size_t index;
        Lang language;
        const char* text;
    } cases[] = {{0, Lang::English, "English"}, {1, Lang::Japanese, "日本語"}, {2, Lang::Korean, "한국어"},
                 {7, Lang::Dutch, "Deutsch"},   {14, Lang::Arabic, "العربية"}, {16, Lang::Hindi, "हिन्दी"}};
    for (const auto& c : cases) {
        const std::string path = "LanguageBtn[" + std::to_string(c.index) + "]";
        engine::GameObject* button = grid.find(path);
        ASSERT_NE(button, nullptr) << path;
        auto* label = button->find("Label")->getComponent<Net::Orvane::Localization::LocalizeTMText>();
        // The label is forced to its own language, so the player can recognise it whatever
        // language the game is in.
        EXPECT_TRUE(label->IsForceLanguage);
        EXPECT_EQ(label->ForceLanguage, c.language) << path;
        EXPECT_EQ(label->TextInst()->text(), c.text) << path;
    }
    // The layout runs once, in the next frame, and then stays fixed.
    EXPECT_FALSE(chooser->TheGridLayoutGroup.get()->enabled());
    Step();
    EXPECT_TRUE(chooser->TheGridLayoutGroup.get()->enabled());
    Step();
    EXPECT_FALSE(chooser->TheGridLayoutGroup.get()->enabled());

    // The application's keyword table, and a count of the label refreshes it asks for.
    int changes = 0;
    User().Hooks().KeywordOfLanguage = [](Lang l) { return LocalizationKeywordMapper::KeywordOf(l); };
    User().Hooks().LanguageOfKeyword = [](std::string_view k) { return LocalizationKeywordMapper::LanguageOf(k); };
    User().Hooks().LanguageChanged = [&changes] { ++changes; };
    // Index 2 is ko, so the press has to store Korean and ask for one refresh of the labels.
    ASSERT_TRUE(grid.find("LanguageBtn[2]")->getComponent<engine::Button>()->press());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(User().LastLanguage(), Lang::Korean);
    EXPECT_TRUE(fields_["TheUILanguagePanel"]->activeSelf()) << "choosing keeps the chooser open";
    chooser->Close();
    Show<UILanguagePanel>("TheUILanguagePanel");
    EXPECT_EQ(grid.children().size(), order.size()) << "the buttons are kept between openings";
}

// In the consent-law region the consent button is shown and runs the ad SDK's consent flow;
// an error of the flow is only logged. The region is read once, when the pop-up is made.
TEST_F(SettingsTest, TheConsentButtonFollowsTheRegionReadAtCreation) {
    using Net::Orvane::Service::ADManager;
    // Ends the consent flow at once with an error and counts how often it was started.
    struct RefusingSdk : test::FakeAdSdk {
        void ShowConsentFlow(std::function<void(std::optional<std::string>)> done) override {
            ++flows;
            if (done) done(std::string("the consent form did not load"));
        }
        int flows = 0;
    };
    // The region is Gdpr when the panel is made and Other before Open, so a button still visible
    // after Open shows that the region was not read a second time.
    auto sdk = std::make_shared<RefusingSdk>();
    sdk->geography = Net::Orvane::Service::ConsentGeography::Gdpr;
    Net::Orvane::Service::ADManagerContext ads;
    ads.Sdk = sdk;
    ADManager::Configure(ads);
    engine::GameObject* made = loader_->instantiate("UISettingPanel", Find("OverlayCanvas"));
    ASSERT_NE(made, nullptr);
    auto* settings = made->getComponent<UISettingPanel>();
    made->setActive(true);  // first shown: made now
    sdk->geography = Net::Orvane::Service::ConsentGeography::Other;
    settings->Open();
    ASSERT_TRUE(settings->PrivacySettingsBtn.get()->gameObject().activeSelf());
    ASSERT_TRUE(settings->PrivacySettingsBtn.get()->press());
    EXPECT_EQ(sdk->flows, 1);
    EXPECT_EQ(LogCount("the consent form did not load"), 1);
    EXPECT_TRUE(made->activeSelf()) << "nothing else changes";
    // The manager outlives the test, so its SDK is taken out before another case can meet it.
    ADManager::ResetForTests();
}

// Yes has to close the pop-up as well as open the page. The second round leaves through the close
// button, and a page count still at 1 shows that this way out opens nothing. The same rating
// pointer serves both rounds, as closing deactivates the object without destroying it.
TEST_F(SettingsTest, RatingYesClosesThenOpensTheStorePage) {
    auto* rating = Show<UIRatingPanel>("TheUIRatingPanel");
    ASSERT_TRUE(rating->YesBtn.get()->press());
    EXPECT_FALSE(fields_["TheUIRatingPanel"]->activeSelf());
    EXPECT_EQ(links_.pages, std::vector<std::string>{"market://details?id=trelix.test"});
    Show<UIRatingPanel>("TheUIRatingPanel");
    ASSERT_TRUE(rating->CloseBtn.get()->press());
    EXPECT_EQ(links_.pages.size(), 1u);
    EXPECT_TRUE(UIPopup::LastPopupStack.Empty());
}

}  // namespace
}  // namespace Trelix6
