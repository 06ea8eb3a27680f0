/*
 * Plays a rescue level up to the aiming state, opens the win or loss panel directly and checks
 * what it pays, shows and leads to. The fixture swaps in a popup port that counts, registers both
 * panel types and builds the panels from their templates. StartLevel rewrites the player's saved
 * level indices so that a chosen level can start. The win test compares balances from before and
 * after the panel opens, and both tests read exits from the list counter and from the fixture's
 * records of plays and main-menu returns.
 */
#include <gtest/gtest.h>

#include "data/save/UnifiedInventoryCurrencyType.h"
#include "data/user/UserData.h"
#include "screens/play/PlayScreensFixture.h"
#include "screens/play/rescue/UIGameRescueResultFailurePanel.h"
#include "screens/play/rescue/UIGameRescueResultSuccessPanel.h"

namespace Trelix6 {
namespace {

// The play screens with the two rescue result panels from the built templates; the rescue
// list they lead to is recorded.
class RescueResultTest : public PlayScreensFixture {
protected:
    // Counts the requests for the rescue list instead of showing one, so a test can tell how often
    // a panel asked for it.
    struct Popups : StandInPlayPopups {
        int rescueLists = 0;
        void OpenRescueList() override { ++rescueLists; }
    };

    void SetUp() override {
        PlayScreensFixture::SetUp();
        // A skip or fatal failure in the base set-up only leaves that function, so it is checked
        // here before the base class's members are used.
        if (IsSkipped() || HasFatalFailure()) return;
        popups_ = std::make_shared<Popups>();
        ports_->Popups = popups_;
        // The factories capture this local copy of the ports handle rather than the fixture, and
        // it refers to the object whose Popups was just replaced.
        auto ports = ports_;
        registry_.add(UIGameRescueResultSuccessPanel::kTypeName,
                      [ports](engine::GameObject& go, const nlohmann::json&) -> engine::Component& {
                          return go.addComponent<UIGameRescueResultSuccessPanel>(ports);
                      });
        registry_.add(UIGameRescueResultFailurePanel::kTypeName,
                      [ports](engine::GameObject& go, const nlohmann::json&) -> engine::Component& {
                          return go.addComponent<UIGameRescueResultFailurePanel>(ports);
                      });
        engine::GameObject* root = engine_->find("OverlayCanvas/PopupRoot");
        ASSERT_NE(root, nullptr);
        // The panel types are registered above because building a template creates its components
        // through the registry.
        ASSERT_NE(loader_->instantiate("UIGameRescueResultSuccessPanel", root), nullptr) << loader_->lastError();
        ASSERT_NE(loader_->instantiate("UIGameRescueResultFailurePanel", root), nullptr) << loader_->lastError();
        fields_["TheUIGameRescueResultSuccessPanel"] = "OverlayCanvas/PopupRoot/UIGameRescueResultSuccessPanel";
        fields_["TheUIGameRescueResultFailurePanel"] = "OverlayCanvas/PopupRoot/UIGameRescueResultFailurePanel";
    }

    PackedUserPersonalData& Personal() { return *UserData::Instance().ThePackedUserData()->ThePackedUserPersonalData; }
    std::int64_t Gold() { return UserData::Instance().GetCurrencyQuantity(UnifiedInventoryCurrencyType::Gold); }
    // Gives -1 when the player has no entry for the item, which keeps that state apart from an
    // entry with quantity 0.
    std::int64_t Items(const char* id) {
        auto item = UserData::Instance().FindInventoryItem(UnifiedInventoryItemType::GameItem, id);
        return item ? item->Quantity : -1;
    }
    // Starts today's rescue level `level` (1 to 5) on its first rotation.
    void StartLevel(std::int32_t level) {
        const auto& levels = DataManager::Instance().RawStageRescueDataCollection()->DataIndicesByLevelInt;
        // Levels count from 1 but the saved lists count from 0. For level 2, slot 1 is set to
        // rotation 0 and the last open index becomes 1. The list is reset to the number of levels
        // first, so that the slot written next exists.
        Personal().ResetRescueLevelIndices(static_cast<std::int32_t>(levels->size()));
        (*Personal().RescueLevelIndices)[static_cast<std::size_t>(level - 1)] = 0;
        Personal().LastOpenRescueLevelIndex = level - 1;
        gm().StartGameModeRescue();
        ASSERT_TRUE(UntilAim());
        // Confirms that the saved indices really led to the requested level, since the reward
        // checks depend on it.
        ASSERT_EQ(gm().TheWorld().TheStageRescueData().LevelInt, level);
    }
    // Builds the scene path of a widget on a panel's card: the success panel with
    // "GoldChip/MyGoldQuantity" gives
    // "OverlayCanvas/PopupRoot/UIGameRescueResultSuccessPanel/Card/GoldChip/MyGoldQuantity".
    std::string Card(const char* panel, const char* widget) {
        return std::string("OverlayCanvas/PopupRoot/") + panel + "/Card/" + widget;
    }
    // An object that is not found counts as inactive, and so does one whose own flag is on below
    // an inactive parent.
    bool Active(const std::string& path) {
        engine::GameObject* go = engine_->find(path);
        return go && go->activeInHierarchy();
    }

    std::shared_ptr<Popups> popups_;
};

// Opening the panel pays the reward, not closing it, so the balances are read between StartLevel
// and OpenRescueResultSuccess.
TEST_F(RescueResultTest, AWinPaysTheLevelsRewardAndClosingReopensTheList) {
    struct Case {
        std::int32_t level;
        // These are expected gains, not totals: gold, then items ITM002 and ITM003. The picture is
        // the index of the one reward image that should be active.
        std::int64_t gold, thunder, halve;
        const char* label;
        int picture;
    };
    for (const Case c : {Case{1, 10, 0, 0, "x10", 0}, Case{2, 15, 0, 0, "x15", 0}, Case{3, 20, 0, 0, "x20", 0},
                         Case{4, 50, 0, 0, "x50", 0}, Case{5, 0, 1, 1, "x1", 1}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        // Level 5 creates the item entries of a player who never had them.
        if (c.level == 5)
            std::erase_if(*UserData::Instance().GetInventoryList(UnifiedInventoryItemType::GameItem),
                          [](const auto& item) { return item->ID == "ITM003"; });
        StartLevel(c.level);
        // Items gives -1 for the entry erased above, so it is raised to 0. Without that, going
        // from no entry to a quantity of 1 would count as a gain of 2.
        const std::int64_t gold = Gold(), thunder = Items("ITM002"), halve = std::max<std::int64_t>(Items("ITM003"), 0);
        screens().OpenRescueResultSuccess();
        auto* panel = Panel<UIGameRescueResultSuccessPanel>("UIGameRescueResultSuccessPanel");
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->gameObject().activeSelf());
        EXPECT_EQ(Gold() - gold, c.gold);
        EXPECT_EQ(Items("ITM002") - thunder, c.thunder);
        EXPECT_EQ(Items("ITM003") - halve, c.halve);
        EXPECT_EQ(TextOf(engine_->find(Card("UIGameRescueResultSuccessPanel", "Reward/RewardCoinText"))), c.label);
        EXPECT_EQ(TextOf(engine_->find(Card("UIGameRescueResultSuccessPanel", "GoldChip/MyGoldQuantity"))),
                  std::to_string(Gold()));
        // The level text is checked by its key and parameter, so the result does not depend on the
        // current language.
        auto* level = engine_->find(Card("UIGameRescueResultSuccessPanel", "StageLocText"))
                          ->getComponent<Net::Orvane::Localization::LocalizeTMText>();
        EXPECT_EQ(level->Key, "ETC_23");
        EXPECT_EQ(level->ParamValues(),
                  (std::vector<Net::Orvane::Localization::FormatArg>{static_cast<std::int64_t>(c.level)}));
        for (int p = 0; p < 2; ++p)
            EXPECT_EQ(Active(Card("UIGameRescueResultSuccessPanel",
                                  ("Reward/RewardImgTrans[" + std::to_string(p) + "]").c_str())),
                      p == c.picture);

        // Level 5 is the case that pays items, so the two heads-up slots for them must follow the
        // new counts as well.
        if (c.level == 5)
            for (int slot : {2, 3}) {
                engine::GameObject* root = hudField(ScreenFields::Indexed("TheUIGameMainItemUseItemAssets", slot));
                ASSERT_NE(root, nullptr);
                EXPECT_EQ(TextOf(ScreenFields::Find(*root, "QuantityText")),
                          std::to_string(Items(slot == 2 ? "ITM002" : "ITM003")))
                    << "the heads-up slot " << slot << " shows the new count";
            }

        // The counter runs on through all five levels, so each round compares with its own
        // starting value.
        const int lists = popups_->rescueLists;
        Press("OverlayCanvas/PopupRoot/UIGameRescueResultSuccessPanel", "NextBtn");
        EXPECT_FALSE(panel->gameObject().activeSelf());
        // The panel is inactive right after the press, but the list opens from a later frame, so
        // frames have to pass before the count is read.
        Step(2);
        EXPECT_EQ(popups_->rescueLists, lists + 1) << "the list comes back one frame later";
        EXPECT_EQ(mainMenus_, 0) << "no way home from a win";
        EXPECT_TRUE(plays_.empty());
        StepSeconds(0.6f);
    }
}

// Levels run from 1 to 5, so 0 and 6 are the nearest values outside. RewardOf is static and needs
// no screens, which is why this test does without the fixture.
TEST(RescueRewardTest, ALevelOutsideTheLadderPaysNothing) {
    for (std::int32_t level : {0, 6, -1}) {
        const auto reward = UIGameRescueResultSuccessPanel::RewardOf(level);
        EXPECT_TRUE(reward.parts.empty()) << level;
        EXPECT_EQ(reward.picture, UIGameRescueResultSuccessPanel::RewardPicture::None) << level;
    }
}

TEST_F(RescueResultTest, ALossOffersTheSameLevelAgainOrTheWayHome) {
    StartLevel(2);
    // The row is noted before the panel opens, because the retry must start this same data row and
    // not merely some row of level 2.
    const std::int32_t row = gm().TheWorld().TheStageRescueData().DataIndex;
    screens().OpenRescueResultFailure();
    ASSERT_TRUE(Active("OverlayCanvas/PopupRoot/UIGameRescueResultFailurePanel"));
    EXPECT_FALSE(Active(Card("UIGameRescueResultFailurePanel", "CharSlotTrans/CharSkeleton")))
        << "no brick reached the bottom row";
    Press("OverlayCanvas/PopupRoot/UIGameRescueResultFailurePanel", "RetryBtn");
    EXPECT_EQ(plays_, (std::vector<Play>{{GameModeType::Rescue, row, true, true}}));
    EXPECT_EQ(mainMenus_, 0);

    StepSeconds(0.6f);
    StartLevel(2);
    screens().OpenRescueResultFailure();
    StepSeconds(0.6f);
    Press("OverlayCanvas/PopupRoot/UIGameRescueResultFailurePanel", "CloseBtn");
    EXPECT_EQ(mainMenus_, 1);
    // The single entry is the earlier retry, so closing went to the main menu without starting a
    // play.
    EXPECT_EQ(plays_.size(), 1u);
}

}  // namespace
}  // namespace Trelix6
