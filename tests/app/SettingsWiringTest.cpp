/*
 * Checks that the settings, rating and cloud save panels are wired into the running application.
 * Each test starts from the main menu of a returning player, opens a panel by its wiring or the
 * object registry, and reads the result from the live objects, the popup stack or the
 * application's blocker count.
 */
#include "AppFixture.h"
#include "app/boot/AppMenuScreens.h"
#include "app/boot/AppPlayPopups.h"
#include "app/flow/ApplicationManager.h"
#include "app/flow/SceneInstanceManager.h"
#include "engine/input/Input.h"
#include "framework/halcyx/UIPopup.h"
#include "screens/menu/settings/UIRatingPanel.h"
#include "screens/menu/settings/UISaveLoadPanel.h"
#include "screens/menu/settings/UISettingPanel.h"

using namespace Trelix6;

namespace {

// Runs the title twice on one data folder. The first run is a new player's and leads into the
// game; only the second finds a save and ends in the main menu. A failed assertion in SetUp()
// keeps the test body from running.
class SettingsWiringTest : public AppFixture {
protected:
    // A returning player in the main menu.
    void SetUp() override {
        start(options());
        runTitle();
        start(options());
        runTitle();
        ASSERT_EQ(state(), "Main");
    }
    static SceneInstanceManager& Registry() { return *SceneInstanceManager::Instance(); }
};

TEST_F(SettingsWiringTest, TheMenuOpensTheSettingsAndPlayOpensTheRating) {
    AppMenuScreens().OpenSettings();
    auto* settings = Registry().Component<UISettingPanel>("TheUISettingPanel");
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->gameObject().activeInHierarchy());
    // Being visible is not enough: the panel must also be on top of the popup stack.
    EXPECT_EQ(Net::Orvane::Halcyx::UIPopup::LastPopupStack.Peek(), settings);
    settings->Close();

    AppPlayPopups().OpenRating();
    auto* rating = Registry().Component<UIRatingPanel>("TheUIRatingPanel");
    ASSERT_NE(rating, nullptr);
    EXPECT_TRUE(rating->gameObject().activeInHierarchy());
}

// The dialogue raises the application's blocker while it is open: the back key does
// nothing then, and two openings and closings leave the count where it was.
TEST_F(SettingsWiringTest, TheCloudDialogueHoldsTheInputBlockerUntilItCloses) {
    ApplicationManager& manager = ApplicationManager::Instance();
    // The count is compared with this starting value, so the checks measure only what the dialogue
    // adds and takes away.
    const int before = manager.PreventEmptyCount();
    Registry().SetActive("TheUISaveLoadPanel", true);
    auto* dialogue = Registry().Component<UISaveLoadPanel>("TheUISaveLoadPanel");
    ASSERT_NE(dialogue, nullptr);
    // The second round shows that a closed dialogue raises the blocker again when reopened, and
    // again by one only.
    for (int round = 0; round < 2; ++round) {
        Registry().SetActive("TheUISaveLoadPanel", true);
        dialogue->Open(UISaveLoadPanel::kSaveTitleKey);
        EXPECT_EQ(manager.PreventEmptyCount(), before + 1);
        EXPECT_TRUE(Registry().Get("PreventEmptyTrans")->activeSelf());
        app->Engine().input().backKey();
        // Gives the key press frames in which it could take effect before the dialogue is checked.
        frames(2);
        EXPECT_TRUE(dialogue->gameObject().activeSelf()) << "the back key closed the waiting dialogue";
        dialogue->Close();
        EXPECT_EQ(manager.PreventEmptyCount(), before);
    }
    EXPECT_FALSE(Registry().Get("PreventEmptyTrans")->activeSelf());
}

}  // namespace
