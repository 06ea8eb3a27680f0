/*
 * Checks the terms pop-up a new player must accept: two ticks are counted, the pop-up refuses to
 * close below two, and the second tick closes it and starts stage 0. The tests work the toggles
 * and then read the pop-up stack, the player's log item, the events and the recorded stage starts.
 * The last test checks that the agreement text sets the height of its scrolling content.
 */
#include <gtest/gtest.h>

#include "data/save/UnifiedInventoryItemType.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeasure.h"
#include "engine/ui/Toggle.h"
#include "framework/halcyx/UIPopup.h"
#include "screens/menu/SettingsFixture.h"

namespace Trelix6 {
namespace {

using Net::Orvane::Halcyx::UIPopup;

class TermsPanelTest : public SettingsFixture {
protected:
    // Gives the quantity of the first-user log item, or -1 if the player has no such item. An
    // expected 0 therefore also proves that the item exists.
    std::int64_t FirstUserLog() {
        auto item = User().FindInventoryItem(UnifiedInventoryItemType::Log, UITermsPanel::kFirstUserLogID);
        return item ? item->Quantity : -1;
    }
};

TEST_F(TermsPanelTest, TicksCountAndTheCloseWaitsForBoth) {
    auto* terms = Show<UITermsPanel>("TheUITermsPanel");
    EXPECT_EQ(banners_, 1);
    engine::Toggle* first = terms->Yes1Toggle.get();
    engine::Toggle* second = terms->Yes2Toggle.get();
    ASSERT_TRUE(first && second);

    second->setIsOn(false);  // already off: no change, no count
    EXPECT_EQ(terms->CheckedCount(), 0);
    // On, off and on again run the count 1, 0, 1, so taking a tick back has to lower it.
    first->setIsOn(true);
    first->setIsOn(false);
    first->setIsOn(true);
    EXPECT_EQ(terms->CheckedCount(), 1);
    terms->OnChangeToggle(false);
    terms->OnChangeToggle(false);
    EXPECT_EQ(terms->CheckedCount(), 0) << "the count never goes below 0";
    // Brings the count from 0 back to 1, one short of the two the close asks for.
    terms->OnChangeToggle(true);

    // Below two the close is refused, as the back key's is.
    EXPECT_FALSE(terms->Close());
    EXPECT_TRUE(fields_["TheUITermsPanel"]->activeSelf());
    EXPECT_EQ(UIPopup::LastPopupStack.Peek(), terms);
    EXPECT_EQ(FirstUserLog(), 0);
    EXPECT_TRUE(events_.empty());
    EXPECT_EQ(reports_, 0);
}

TEST_F(TermsPanelTest, TheSecondTickClosesAndStartsStageZeroOneFrameLater) {
    auto* terms = Show<UITermsPanel>("TheUITermsPanel");
    // Clears the dirty mark left by the setup, so that finding it set later shows that the close
    // changed the record.
    User().CheckDirtyUserData();
    ASSERT_FALSE(User().IsDirtyUserData());
    terms->Yes1Toggle.get()->setIsOn(true);
    // The close runs inside this call: the checks that follow hold before another frame is
    // stepped. Only the start of stage 0 waits.
    terms->Yes2Toggle.get()->setIsOn(true);

    EXPECT_FALSE(fields_["TheUITermsPanel"]->activeSelf());
    EXPECT_TRUE(UIPopup::LastPopupStack.Empty());
    EXPECT_EQ(FirstUserLog(), 1);
    EXPECT_TRUE(User().IsDirtyUserData());
    EXPECT_EQ(reports_, 1);
    EXPECT_EQ(events_, std::vector<std::string>{"GameEnd_StageTotalFirst Stage=0"});
    EXPECT_EQ(LogCount("AccountManager.LevelSet[SendFirstUserStage0] result: True"), 1);
    EXPECT_TRUE(stageZeroAt_.empty()) << "stage 0 waits for the next frame";
    Step();
    EXPECT_EQ(stageZeroAt_, std::vector<int>{1});
    // Three more frames must not start the stage a second time.
    Step(3);
    EXPECT_EQ(stageZeroAt_.size(), 1u);
}

// Label and content must share one height, the measured text plus kLabelPadding; if they differed,
// the scroll range would not match the text.
TEST_F(TermsPanelTest, TheAgreementsTakeTheirTextsHeight) {
    auto* terms = Show<UITermsPanel>("TheUITermsPanel");
    engine::Text* label = terms->Agreement1TexLoc.get();
    ASSERT_NE(label, nullptr);
    const float expected = engine::TextMeasure::preferredHeight(*label) + UITermsPanel::kLabelPadding;
    EXPECT_GT(expected, 250.0f) << "the agreement is longer than its window and scrolls";
    EXPECT_FLOAT_EQ(engine::RectTransform::of(label->gameObject()).size().y, expected);
    EXPECT_FLOAT_EQ(engine::RectTransform::of(*terms->Agreement1ContentRTTrans.get()).size().y, expected);
}

}  // namespace
}  // namespace Trelix6
