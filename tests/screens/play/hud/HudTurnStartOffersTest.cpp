/*
 * Checks, case by case, which statistic an item slot raises, what a turn start leaves on screen in
 * each game mode, and when sending the app away opens the pause pop-up. One fixture starts a stage
 * in the wanted mode and counts the visible item slots; two parameterised suites derive from it
 * and take their expectations from tables. In those suites the ad state is set or the obstacle
 * arranged around StartMode: the ad before it, because the offer is chosen during the start, and
 * the obstacle after it, on a board that is ready.
 */
#include <functional>
#include <ostream>
#include <string>

#include "data/manager/DataManager.h"
#include "framework/halcyx/UIPopup.h"
#include "screens/play/PlayPopupsFixture.h"
#include "screens/play/offers/ItemSlots.h"

namespace Trelix6 {
namespace {

std::shared_ptr<StageMapData> FarBrick() { return BoardMapOf({{"BLK001", 10, 12, 50}}); }

class HudTurnStartOffersTest : public PlayPopupsFixture {
protected:
    // Starts the mode and, for Infinity and Rescue, waits for the aiming turn; Normal returns
    // earlier and relies on Start. A failed assertion only leaves this helper, so callers check
    // HasFatalFailure before going on.
    void StartMode(GameModeType mode) {
        if (mode != GameModeType::Normal) {
            // The other modes start from a board that has been set up once, as after the menu.
            Start(FarBrick(), 6);
            gm().TheWorld().TerminateWorld();
        }
        switch (mode) {
            case GameModeType::Normal:
                Start(FarBrick(), 6);
                return;
            case GameModeType::Infinity:
                gm().StartGameModeInfinity();
                break;
            case GameModeType::Rescue: {
                auto& personal = *UserData::Instance().ThePackedUserData()->ThePackedUserPersonalData;
                const auto& table = *DataManager::Instance().RawStageRescueDataCollection();
                // Rescue works from the saved level list, so it has to be filled before the mode
                // starts. It gets one entry for each level in the data table, and all of them are
                // set to index 0.
                personal.ResetRescueLevelIndices(static_cast<int>(table.DataIndicesByLevelInt->size()));
                for (auto& i : *personal.RescueLevelIndices) i = 0;
                personal.LastOpenRescueLevelIndex = 1;
                gm().StartGameModeRescue();
                break;
            }
        }
        ASSERT_TRUE(UntilAim());
    }
    int SlotsShown() {
        int shown = 0;
        for (int i = 0; i < ItemSlots::kCount; ++i) {
            engine::GameObject* slot = hudField(ScreenFields::Indexed(UIGameMainPanel::kSlotField, i));
            // A slot that is not found counts as not shown, so the result runs from 0 to kCount.
            engine::GameObject* use = slot ? ScreenFields::Find(*slot, "UseBtn") : nullptr;
            if (use && use->activeSelf()) ++shown;
        }
        return shown;
    }
    bool FirstChanceShown() { return hudField("FirstChanceBtn")->activeSelf(); }
};

// Each slot raises the statistic of its effect, which is not the one of its item's number.
TEST_F(HudTurnStartOffersTest, EachSlotCountsItsUseUnderItsEffectsStatistic) {
    using Counter = std::int32_t UserData::PlayRecordInfo::*;
    struct Case {
        int slot;
        Counter raised;
    };
    // All four counters are compared each time, so a use that raises the right one and another
    // besides is caught as well.
    const Counter all[] = {&UserData::PlayRecordInfo::Item1UseCount, &UserData::PlayRecordInfo::Item2UseCount,
                           &UserData::PlayRecordInfo::Item3UseCount, &UserData::PlayRecordInfo::Item4UseCount};
    for (const Case c : {Case{ItemSlots::RandomLaser, &UserData::PlayRecordInfo::Item2UseCount},
                         Case{ItemSlots::IronBlock, &UserData::PlayRecordInfo::Item3UseCount},
                         Case{ItemSlots::ThunderBolt, &UserData::PlayRecordInfo::Item4UseCount},
                         Case{ItemSlots::HalveHP, &UserData::PlayRecordInfo::Item1UseCount}}) {
        SCOPED_TRACE(c.slot);
        Start(FarBrick(), 6);
        // Exactly one item is given after the start, so the slot must read 0 once the item has
        // been used.
        ItemSlots::PlayerItem(c.slot)->Quantity = 1;
        // This has to be a copy: the reference taken below points at the live record, and two
        // references would show no difference. Only the increase is compared, so earlier counts do
        // not matter.
        const UserData::PlayRecordInfo before = UserData::Instance().LastPlayRecordInfo();
        hud().OnClickItemUseBtn(c.slot);
        // Long enough for the use to run its course, since the statistic rises with the effect and
        // not with the click.
        StepSeconds(2.5f);
        const UserData::PlayRecordInfo& after = UserData::Instance().LastPlayRecordInfo();
        for (const Counter counter : all)
            EXPECT_EQ(after.*counter - before.*counter, counter == c.raised ? 1 : 0);
        EXPECT_EQ(ItemSlots::Quantity(c.slot), 0);
        // The loop starts a new stage for each slot, so the current world is ended first.
        gm().TheWorld().TerminateWorld();
    }
}

// Which of the item row and the first-chance offer a turn start leaves on screen.
struct TurnStartCase {
    const char* name;
    GameModeType mode;
    bool adReady;
    // Whether the first-chance offer is visible at turn 0; where it is, the table expects no item
    // slots beside it.
    bool firstChanceAtTurn0;
    int slotsAtTurn0;
    int slotsAtTurn1;
};

// GoogleTest finds this by argument type and prints the case's name in failure messages instead of
// its raw bytes.
void PrintTo(const TurnStartCase& c, std::ostream* os) { *os << c.name; }

class TurnStartVisibilityTest : public HudTurnStartOffersTest, public ::testing::WithParamInterface<TurnStartCase> {};

TEST_P(TurnStartVisibilityTest, TheFirstTurnOffersTheAdOrTheItemsAndRescueNeverShowsItems) {
    const TurnStartCase& c = GetParam();
    // Must come before the start, as the opening turn already chooses between the offer and the
    // items.
    adReady_ = c.adReady;
    StartMode(c.mode);
    if (HasFatalFailure()) return;
    EXPECT_EQ(FirstChanceShown(), c.firstChanceAtTurn0);
    EXPECT_EQ(SlotsShown(), c.slotsAtTurn0);
    EXPECT_EQ(hudField("UndoTurnBtn")->activeSelf(), c.mode != GameModeType::Rescue);
    // The next turn start takes the unused offer away.
    hud().OnAllBallReady(1);
    // Turn 1 was announced to the HUD by a direct call, without a shot. In NormalAd the slots go
    // from 0 to 4; in RescueAd the offer goes too, but the slots stay at 0.
    EXPECT_FALSE(FirstChanceShown());
    EXPECT_EQ(SlotsShown(), c.slotsAtTurn1);
}

// The last argument turns each case's name into the test's suffix, so names must be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Modes, TurnStartVisibilityTest,
    ::testing::Values(TurnStartCase{"NormalNoAd", GameModeType::Normal, false, false, 4, 4},
                      TurnStartCase{"NormalAd", GameModeType::Normal, true, true, 0, 4},
                      TurnStartCase{"InfinityNoAd", GameModeType::Infinity, false, false, 4, 4},
                      TurnStartCase{"InfinityAd", GameModeType::Infinity, true, true, 0, 4},
                      TurnStartCase{"RescueNoAd", GameModeType::Rescue, false, false, 0, 0},
                      // The offer shown on opening stays for the first turn, without the items.
                      TurnStartCase{"RescueAd", GameModeType::Rescue, true, true, 0, 0}),
    [](const ::testing::TestParamInfo<TurnStartCase>& info) { return std::string(info.param.name); });

// Declared early because the case holds a function that takes the fixture, while the fixture takes
// the case as its parameter.
class AppPauseTest;

// What else holds the screen when the app is sent away during play.
struct AppPauseCase {
    const char* name;
    // Runs after the stage has started and just before the app pause, to put the competing screen
    // or state in place.
    std::function<void(AppPauseTest&)> arrange;
    bool pauses;
};

void PrintTo(const AppPauseCase& c, std::ostream* os) { *os << c.name; }

// The public methods are for the arrange functions in the table, which are not members of the
// fixture and work on it from outside.
class AppPauseTest : public HudTurnStartOffersTest, public ::testing::WithParamInterface<AppPauseCase> {
public:
    PlayScreenPorts& Ports() { return *ports_; }
    engine::GameObject* PopupOf(const char* name) { return Popup(name); }
    void OpenOffer() { OpenLastChance(); }
    void OpenTutorial() { hud().OpenIntroHelp(); }
};

TEST_P(AppPauseTest, TheAppPauseOpensThePausePopupOnlyWhenNothingElseHoldsTheScreen) {
    const AppPauseCase& c = GetParam();
    StartMode(GameModeType::Normal);
    if (HasFatalFailure()) return;
    c.arrange(*this);
    // Coming back is tried first, while the pop-up is still closed, so that an opening seen
    // afterwards can only be due to the pause.
    hud().OnHudAppPause(false);
    EXPECT_FALSE(Popup("UIGamePausePopupPanel")->activeSelf()) << "coming back does nothing";
    hud().OnHudAppPause(true);
    EXPECT_EQ(Popup("UIGamePausePopupPanel")->activeSelf(), c.pauses);
}

INSTANTIATE_TEST_SUITE_P(
    Holders, AppPauseTest,
    ::testing::Values(
        AppPauseCase{"NothingElse", [](AppPauseTest&) {}, true},
        AppPauseCase{"AnAdShowing",
                     [](AppPauseTest& t) {
                         // Replaced when the stage is already running, so the HUD has to ask the
                         // port at the pause itself and not rely on an earlier answer.
                         t.Ports().IsAdShowing = [] { return true; };
                     },
                     false},
        AppPauseCase{"TheLastChance", [](AppPauseTest& t) { t.OpenOffer(); },
                     false},
        // The aiming tutorial's pop-up is named for what it is.
        AppPauseCase{"TheAimingTutorial", [](AppPauseTest& t) { t.OpenTutorial(); }, false}),
    [](const ::testing::TestParamInfo<AppPauseCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Trelix6
