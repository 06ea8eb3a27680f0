/*
 * Checks the pop-ups that stop play: the pause, its question before leaving, the gift-box chance,
 * and the retry from the failure panel. The shared rule is about the engine's time scale: opening
 * stores the current speed and sets it to 0, closing gives that speed back, and a retry or leaving
 * for the main menu sets it to 1. Tests open a pop-up, wait out the input block and tap its
 * buttons. They then read the time scale, the pop-up stack and the calls the fixture recorded.
 */
#include "engine/Engine.h"
#include "engine/base/PreferenceStore.h"
#include "engine/ui/Toggle.h"
#include "framework/halcyx/UIPopup.h"
#include "screens/play/PlayPopupsFixture.h"

namespace Trelix6 {
namespace {

using Net::Orvane::Halcyx::UIPopup;
constexpr const char* kPause = "UIGamePausePopupPanel";
constexpr const char* kConfirm = "UIGameTemplatePopupPanel";
constexpr const char* kGift = "UIWarningChancePopupPanel";

std::shared_ptr<StageMapData> FarBrick() {
    return BoardMapOf({{"BLK001", 10, 12, 50}});
}

class PausePopupTest : public PlayPopupsFixture {
protected:
    void SetUp() override {
        PlayPopupsFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Stage index 6, which the pause shows as 7 and a retry passes on as 6.
        Start(FarBrick(), 6);
    }
    // Waits out the input block after opening, so that the taps that follow are taken.
    void OpenPause() {
        hud().OnClickPauseBtn();
        PastInputBlock();
    }
};

// Goes through three speeds, because a resume that always set 1 would pass with the first of them
// alone.
TEST_F(PausePopupTest, PausingASpedUpVolleyStopsPlayAndResumingRestoresItsSpeed) {
    for (const float speed : {1.0f, 1.667f, 2.334f}) {
        SCOPED_TRACE(speed);
        engine_->setTimeScale(speed);
        OpenPause();
        ASSERT_TRUE(Popup(kPause)->activeSelf());
        EXPECT_TRUE(popups_->IsPauseShown());
        EXPECT_FLOAT_EQ(engine_->timeScale(), 0.0f);
        EXPECT_EQ(TextOf(PopupField(kPause, "StageText")), "7") << "the stage number as the heads-up panel shows it";
        EXPECT_TRUE(Shown(kPause, "StageStaticText"));
        // Asked again while open (the back key, an app pause): the speed to restore stays.
        popups_->OpenPause();
        // At the second OpenPause the time scale was already 0. Storing it again would have left
        // play frozen after this tap.
        Tap(kPause, "ResumeBtn");
        EXPECT_FALSE(Popup(kPause)->activeSelf());
        EXPECT_FLOAT_EQ(engine_->timeScale(), speed);
    }
}

// The pop-up is switched off without its own close. The speed and the stack entry must be put
// right all the same, or play would stay stopped under a pop-up nobody can see.
TEST_F(PausePopupTest, APausePopupHiddenFromOutsideGivesPlayItsSpeedBack) {
    engine_->setTimeScale(1.667f);
    OpenPause();
    Popup(kPause)->setActive(false);
    EXPECT_FLOAT_EQ(engine_->timeScale(), 1.667f);
    EXPECT_TRUE(UIPopup::LastPopupStack.Empty());
    EXPECT_FALSE(popups_->IsPauseShown());
    // The next pause stores the speed of its own moment.
    engine_->setTimeScale(2.334f);
    // Pausing at 2.334 after an earlier pause at 1.667 shows that the old stored speed is not used
    // again.
    OpenPause();
    Tap(kPause, "ResumeBtn");
    EXPECT_FLOAT_EQ(engine_->timeScale(), 2.334f);
}

// Unlike a resume, a retry drops the stored 2.334 and goes on at 1, since it starts a new play.
TEST_F(PausePopupTest, RetryStartsTheSameStageNextFrameAtNormalSpeed) {
    engine_->setTimeScale(2.334f);
    OpenPause();
    Tap(kPause, "RetryBtn");
    EXPECT_FALSE(Popup(kPause)->activeSelf());
    EXPECT_FLOAT_EQ(engine_->timeScale(), 1.0f);
    EXPECT_TRUE(plays_.empty()) << "the retry goes out on the next frame";
    Step();
    EXPECT_EQ(plays_, (std::vector<Play>{{GameModeType::Normal, 6, true, false}}));
    EXPECT_EQ(events_, (std::vector<std::string>{"FlowInGame Pause/Retry"}));
}

TEST_F(PausePopupTest, RescueShowsAndRetriesItsLevelAndInfinityShowsNoNumber) {
    gm().TheWorld().TerminateWorld();
    auto& personal = *UserData::Instance().ThePackedUserData()->ThePackedUserPersonalData;
    const auto& table = *DataManager::Instance().RawStageRescueDataCollection();
    // Makes one index for each rescue level in the table before they are all set to 0 and a level
    // is opened.
    personal.ResetRescueLevelIndices(static_cast<int>(table.DataIndicesByLevelInt->size()));
    for (auto& i : *personal.RescueLevelIndices) i = 0;
    personal.LastOpenRescueLevelIndex = 1;
    gm().StartGameModeRescue();
    ASSERT_TRUE(UntilAim());
    const StageRescueData& level = gm().TheWorld().TheStageRescueData();
    OpenPause();
    EXPECT_TRUE(Shown(kPause, "StageText"));
    EXPECT_EQ(TextOf(PopupField(kPause, "StageText")), std::to_string(level.LevelInt));
    // The pause shows LevelInt, but the retry passes the row's DataIndex. It is read before the
    // tap, so that the row compared is the one being played.
    const std::int32_t row = level.DataIndex;
    Tap(kPause, "RetryBtn");
    Step();
    ASSERT_EQ(plays_, (std::vector<Play>{{GameModeType::Rescue, row, true, false}}));

    // Empties the list so that the Infinity retry is compared alone. That mode has no stage, so
    // its retry carries index 0.
    plays_.clear();
    gm().StartGameModeInfinity();
    ASSERT_TRUE(UntilAim());
    OpenPause();
    EXPECT_FALSE(Shown(kPause, "StageStaticText"));
    EXPECT_FALSE(Shown(kPause, "StageText"));
    Tap(kPause, "RetryBtn");
    Step();
    EXPECT_EQ(plays_, (std::vector<Play>{{GameModeType::Infinity, 0, true, false}}));
}

TEST_F(PausePopupTest, TheWayHomeAsksFirstAndNoOrTheBackKeyKeepsPlayPaused) {
    OpenPause();
    Tap(kPause, "GotoMainBtn");
    ASSERT_TRUE(Popup(kConfirm)->activeSelf());
    for (const auto& [label, key] : {std::pair{"TitleText", "PAUSE_02"}, std::pair{"DescText", "EXIT_03"},
                                     std::pair{"YesText", "COMMON_01"}, std::pair{"NoText", "COMMON_02"}})
        EXPECT_EQ(PopupField(kConfirm, label)->getComponent<Net::Orvane::Localization::LocalizeTMText>()->Key, key);
    // The back key closes only the question.
    UIPopup::LastPopupStack.Peek()->Close();
    // Only the top of the stack goes: the pause below it stays open and time stays stopped.
    EXPECT_FALSE(Popup(kConfirm)->activeSelf());
    EXPECT_TRUE(Popup(kPause)->activeSelf());
    EXPECT_FLOAT_EQ(engine_->timeScale(), 0.0f);
    Tap(kPause, "GotoMainBtn");
    // The question has an input block of its own, apart from the one OpenPause waited out.
    PastInputBlock();
    Tap(kConfirm, "NoBtn");
    EXPECT_TRUE(Popup(kPause)->activeSelf());
    EXPECT_EQ(mainMenus_, 0);

    Tap(kPause, "GotoMainBtn");
    PastInputBlock();
    Tap(kConfirm, "YesBtn");
    EXPECT_EQ(mainMenus_, 1);
    EXPECT_FALSE(Popup(kConfirm)->activeSelf());
    EXPECT_FALSE(Popup(kPause)->activeSelf());
    EXPECT_TRUE(UIPopup::LastPopupStack.Empty());
    EXPECT_FLOAT_EQ(engine_->timeScale(), 1.0f);
    // The way home was tapped three times but logged once, so the event belongs to the yes and not
    // to the tap that asks.
    EXPECT_EQ(events_, (std::vector<std::string>{"FlowInGame Pause/Main"}));
}

TEST_F(PausePopupTest, SwitchingEffectsOffIsKeptAndShowsTheOffIcon) {
    UserData::Instance().SetIsSFX(true);
    OpenPause();
    EXPECT_TRUE(Shown(kPause, "SFXIconOnOff[0]"));
    EXPECT_FALSE(Shown(kPause, "SFXIconOnOff[1]"));
    // A click flips the switch.
    auto* toggle = PopupField(kPause, "SFXToggle")->getComponent<engine::Toggle>();
    // The click goes straight to the toggle, which starts on, so that one click has to turn it
    // off.
    toggle->onClick(engine::PointerEventData{});
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(UserData::Instance().IsSFX());
    // The default given here is 1, so reading 0 proves that the setting was written to the store.
    EXPECT_EQ(UserData::Instance().Preferences().getInt(UserData::kIsSFXKey, 1), 0);
    EXPECT_FALSE(Shown(kPause, "SFXIconOnOff[0]"));
    EXPECT_TRUE(Shown(kPause, "SFXIconOnOff[1]"));
    Tap(kPause, "ResumeBtn");
    // Opens the pause afresh, since the icons checked above could be right on a pop-up that never
    // reads the stored setting.
    OpenPause();
    EXPECT_FALSE(PopupField(kPause, "SFXToggle")->getComponent<engine::Toggle>()->isOn())
        << "the switch follows the setting";
}

TEST_F(PausePopupTest, TheGiftBoxChanceStopsPlayArmsTheImpactBallAndKeepsTheAppPauseOff) {
    engine_->setTimeScale(1.667f);
    engine::GameObject* gift = Popup(kGift);
    gift->setActive(true);
    gift->getComponent<UIWarningChancePopupPanel>()->Open();
    EXPECT_FLOAT_EQ(engine_->timeScale(), 0.0f);
    EXPECT_FALSE(hud().ShouldPauseOnAppPause()) << "no pause stacked over the gift-box chance";
    // Sends the app pause itself as well, so that the handler is checked along with the question
    // it asks.
    hud().OnHudAppPause(true);
    EXPECT_FALSE(Popup(kPause)->activeSelf());
    PastInputBlock();
    Tap(kGift, "YesBtn");
    EXPECT_FALSE(gift->activeSelf());
    // The speed from before the gift box comes back, not the normal speed of 1.
    EXPECT_FLOAT_EQ(engine_->timeScale(), 1.667f);
    EXPECT_TRUE(gm().ImpactBallState());
    EXPECT_TRUE(hud().ShouldPauseOnAppPause());
}

// Without an ad the boost retry leaves the panel open and starts nothing. With an ad that then
// fails, the player still gets the retry, but without the boost.
TEST_F(PausePopupTest, TheBoostRetryWithoutAnAdDoesNothingAndAFailedAdRetriesPlainly) {
    const std::string failure = "OverlayCanvas/PopupRoot/UIGameResultFailurePanel";
    engine::GameObject* panel = engine_->find(failure);
    panel->setActive(true);
    panel->getComponent<UIGameResultFailurePanel>()->Open();
    PastInputBlock();
    Press(failure, "RetryITM2Btn");
    // A retry goes out one frame after its tap, so two frames are enough to show one started by
    // mistake.
    Step(2);
    EXPECT_TRUE(panel->activeSelf()) << "no ad ready: the panel stays";
    EXPECT_TRUE(plays_.empty());
    EXPECT_EQ(mainMenus_, 0);

    // The panel is still open from the refused press, so the same button is pressed again with an
    // ad ready.
    adReady_ = true;
    Press(failure, "RetryITM2Btn");
    EXPECT_FALSE(panel->activeSelf());
    Step();
    ASSERT_EQ(adsShown_, 1);
    // The retry must follow from this call itself, as no frame is stepped before it is checked.
    adFail_();
    EXPECT_EQ(plays_, (std::vector<Play>{{GameModeType::Normal, 6, true, true}}));
    EXPECT_FALSE(gm().ADITM2RetryUsing());
    EXPECT_EQ(mainMenus_, 0);
}

}  // namespace
}  // namespace Trelix6
