/*
 * Presses the save and load buttons of the settings and follows the dialogue through its steps. A
 * save goes from Waiting to Saved; a load stops at Found to ask, and goes on to Loading only after
 * a yes, or ends at NotFound. Beneath it GpgsManager works on a file service in the test's folder.
 * Results arrive some frames after a press, so the tests call Step before reading them. The
 * counter preventEmpty_ shows whether the dialogue still holds its input blocker.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/ui/Button.h"
#include "framework/localization/LocalizeTMText.h"
#include "screens/menu/SettingsFixture.h"
#include "services/cloud/GpgsManager.h"
#include "services/desktop/FileGameService.h"

namespace Trelix6 {
namespace {

using Step_ = UISaveLoadPanel::Step;

// The save and load dialogue driven by the settings' buttons against the desktop's file
// game service in the test's folder.
class CloudDialogueTest : public SettingsFixture {
protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        // A skip in the base SetUp returns only from that function, so this one has to stop by
        // itself before it uses what the base did not prepare.
        if (IsSkipped()) return;
        // The manager's state is static and outlives a test, so it is cleared here and again in
        // TearDown. Configure has to come before Init, which works with the service given there.
        GpgsManager::ResetForTests();
        service_ = std::make_shared<FileGameService>(folder_ / "cloud", true);
        GpgsManagerContext context;
        context.Service = service_;
        // A function rather than a value, so the record is packed when the manager asks for it and
        // not as it stood during SetUp.
        context.PackedUserData = [] { return UserData::Instance().GetThePackedUserData(); };
        context.NowText = [] { return std::string("2024-03-05 10:00:00"); };
        GpgsManager::Configure(context);
        GpgsManager::Init();
        Step();
        settings_ = Show<UISettingPanel>("TheUISettingPanel");
        dialogue_ = Popup<UISaveLoadPanel>("TheUISaveLoadPanel");
    }
    void TearDown() override {
        GpgsManager::ResetForTests();
        SettingsFixture::TearDown();
    }

    std::int64_t Gold() { return User().GetCurrencyQuantity(UnifiedInventoryCurrencyType::Gold); }
    // Messages and captions are compared by localization key, which keeps the tests independent of
    // the language and wording.
    std::string Message() { return dialogue_->textContent.get()->Key; }
    std::string Caption() { return dialogue_->YesBtnText.get()->Key; }
    bool Shown(const engine::WeakRef<engine::Button>& b) { return b.get()->gameObject().activeSelf(); }
    void Yes() { ASSERT_TRUE(dialogue_->YesBtn.get()->press()); }

    // Ends by confirming the report, so the dialogue is closed again and the caller can press the
    // next button.
    void SaveWithGold(std::int64_t gold) {
        SetGold(gold);
        ASSERT_TRUE(settings_->SaveBtn.get()->press());
        Step(5);
        ASSERT_EQ(dialogue_->CurrentStep(), Step_::Saved);
        Yes();
    }
    // Load to the question, then confirm.
    void LoadAndConfirm() {
        // The first press only looks for a saved game and asks; the record in use is not replaced
        // before the yes. The dialogue is left open, because the step it ends on differs between
        // callers.
        ASSERT_TRUE(settings_->LoadBtn.get()->press());
        Step(5);
        ASSERT_EQ(dialogue_->CurrentStep(), Step_::Found);
        EXPECT_EQ(Message(), "SETTING_12");
        EXPECT_EQ(Caption(), "SETTING_10");
        Yes();
        EXPECT_EQ(Message(), "SETTING_11");
        Step(5);
    }

    std::shared_ptr<FileGameService> service_;
    UISettingPanel* settings_ = nullptr;
    UISaveLoadPanel* dialogue_ = nullptr;
};

TEST_F(CloudDialogueTest, ASaveWaitsWithoutButtonsThenReportsAndCloses) {
    SetGold(321);
    ASSERT_TRUE(settings_->SaveBtn.get()->press());
    // Read before any frame has run: the press alone must show the waiting state, with no button
    // that could close the dialogue while the save is under way.
    EXPECT_EQ(dialogue_->CurrentStep(), Step_::Waiting);
    EXPECT_EQ(dialogue_->textTitle.get()->Key, "SETTING_08");
    EXPECT_EQ(Message(), "COMMON_33");
    EXPECT_FALSE(Shown(dialogue_->YesBtn));
    EXPECT_FALSE(Shown(dialogue_->CloseBtn));
    EXPECT_TRUE(dialogue_->ProgressAnim.get()->activeSelf());
    EXPECT_EQ(preventEmpty_, 1);
    Step(5);
    EXPECT_EQ(Message(), "SETTING_09");
    EXPECT_EQ(Caption(), "COMMON_03");
    EXPECT_FALSE(dialogue_->ProgressAnim.get()->activeSelf());
    EXPECT_TRUE(Shown(dialogue_->YesBtn));
    Yes();
    EXPECT_EQ(dialogue_->CurrentStep(), Step_::Closed);
    EXPECT_EQ(preventEmpty_, 0);

    // The fault makes the service fail at the commit, so the same button now leads to the failure
    // message.
    service_->faults().commitFails = true;
    ASSERT_TRUE(settings_->SaveBtn.get()->press());
    Step(5);
    EXPECT_EQ(Message(), "DISCONNECT_01");
    dialogue_->Close();
    dialogue_->Close();  // a second close does not lower the blocker again
    EXPECT_EQ(preventEmpty_, 0);
}

TEST_F(CloudDialogueTest, AConfirmedLoadBringsTheSavedRecordBackAndEntersMain) {
    SaveWithGold(4321);
    // A balance other than the saved one, so that 4321 afterwards can only have come from the
    // load.
    SetGold(7);
    LoadAndConfirm();
    EXPECT_EQ(Gold(), 4321);
    EXPECT_TRUE(User().IsDirtyUserData());
    EXPECT_EQ(mainEntries_, 1);
    EXPECT_EQ(dialogue_->CurrentStep(), Step_::Loading) << "the dialogue stays until the player closes it";
    EXPECT_EQ(preventEmpty_, 1);
    Yes();
    EXPECT_EQ(preventEmpty_, 0);
}

TEST_F(CloudDialogueTest, ClosingAtTheQuestionOrFindingNothingLoadsNothing) {
    ASSERT_TRUE(settings_->LoadBtn.get()->press());
    Step(5);
    EXPECT_EQ(dialogue_->CurrentStep(), Step_::NotFound) << "nothing saved yet";
    EXPECT_EQ(Message(), "SETTING_13");
    Yes();

    SaveWithGold(900);
    SetGold(50);
    ASSERT_TRUE(settings_->LoadBtn.get()->press());
    Step(5);
    ASSERT_EQ(dialogue_->CurrentStep(), Step_::Found);
    // Closing at the question counts as a no. The frames after it give a wrongly started load time
    // to show, which would turn the 50 into 900.
    ASSERT_TRUE(dialogue_->CloseBtn.get()->press());
    Step(5);
    EXPECT_EQ(Gold(), 50);
    EXPECT_EQ(mainEntries_, 0);
    EXPECT_EQ(preventEmpty_, 0);
}

// A saved game whose bytes are missing or are no player record: the dialogue says no game
// was loaded, and the record in use stays as it was, unchanged and not marked.
TEST_F(CloudDialogueTest, UnreadableSavedBytesShowNoGameAndKeepTheRecord) {
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {{"empty", ""}, {"garbage", "not a player record at all"}, {"cut short", "\x04\x22\x4d\x18\x60"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SaveWithGold(1000);
        // The save before this makes the service know of a game, so the question still appears and
        // the failure shows only after the yes. The unnamed stream closes at the end of the
        // statement, which puts the bytes on disk before the load reads them.
        std::ofstream(folder_ / "cloud" / "savegame.bin", std::ios::binary | std::ios::trunc) << c.bytes;
        SetGold(60);
        // SetGold has just changed the record. This check settles the mark first, so a mark found
        // after the load would have to come from the load.
        User().CheckDirtyUserData();
        ASSERT_FALSE(User().IsDirtyUserData());
        const auto before = User().ThePackedUserData();
        LoadAndConfirm();
        EXPECT_EQ(dialogue_->CurrentStep(), Step_::NotFound);
        EXPECT_EQ(Message(), "SETTING_13");
        EXPECT_EQ(Caption(), "COMMON_03");
        EXPECT_EQ(User().ThePackedUserData(), before);
        EXPECT_EQ(Gold(), 60);
        EXPECT_FALSE(User().IsDirtyUserData());
        EXPECT_EQ(mainEntries_, 0);
        // Closes the dialogue so that the next case starts with the blocker released.
        Yes();
        EXPECT_EQ(preventEmpty_, 0);
    }
}

}  // namespace
}  // namespace Trelix6
