/*
 * Opens a fresh seeded game session for each test and drives it with a fixed frame step, so that a
 * test reads as start, shoot, check. StartNormal, StartWithMap and PlayTurn hand a stage or a shot
 * to the session, then wait in UntilTurnOrEnd, which watches counters on the screens object. The
 * user record and the stage tables are reached through process-wide instances, not through the
 * session pointer.
 */
#pragma once

// A headless play session over the built assets and a temporary player record, with helpers
// that play stages turn by turn.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "data/manager/DataManager.h"
#include "data/maps/StageMapData.h"
#include "data/user/UserData.h"
#include "engine/base/Log.h"
#include "play/controller/HeadlessPlaySession.h"
#include "support/BuiltAssets.h"
#include "support/StageMaps.h"
#include "support/TempFolder.h"

namespace controllertest {

namespace fs = std::filesystem;
using namespace Trelix6;
using Result = HeadlessGameScreens::Result;

inline constexpr float kDt = 1.0f / 70.0f;

using ScratchFolder = trelix::test::TempFolder;

using trelix::test::BuiltAssets;

using trelix::test::MapWith;

class ControllerTest : public ::testing::Test {
public:
    void SetUp() override {
        engine::Log::setConsoleEnabled(false);
        // A skip here leaves session null and the test body does not run; TearDown still runs, and
        // resetting a null pointer is harmless.
        if (!fs::exists(BuiltAssets() / "Data" / "manifest.json")) GTEST_SKIP() << "no built assets";
        Open(BuiltAssets());
    }
    void TearDown() override {
        session.reset();
        engine::Log::reset();
    }

    void Open(const fs::path& assets) {
        // The old session is destroyed before the next one is built, so a test that calls Open
        // again never has two alive at once.
        session.reset();
        HeadlessPlaySession::Options options;
        options.Assets = assets;
        options.DataFolder = scratch.path() / "data";
        options.Seed = 5;
        session = std::make_unique<HeadlessPlaySession>(options);
        Step();  // the controller's first frame
    }

    GameManager& gm() { return session->Manager(); }
    TXWorld& world() { return session->World(); }
    HeadlessGameScreens& screens() { return session->Screens(); }
    HeadlessGameManagerServices& services() { return session->Services(); }
    UserData& user() { return UserData::Instance(); }
    PackedUserPersonalData& personal() { return *user().ThePackedUserData()->ThePackedUserPersonalData; }
    const StageData& stageRow(int index) { return *(*DataManager::Instance().RawStageDataCollection()->DataArray)[index]; }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) session->Step(kDt);
    }
    // Steps until the next turn can be aimed or the stage has ended.
    bool UntilTurnOrEnd(int maxFrames = 70 * 120) {
        // Both counts are taken on entry, so a turn announced earlier does not end this wait.
        // LastResult is compared with None directly, so a result already set ends it. The default
        // limit is 8400 frames, or 120 seconds at kDt.
        const int turns = screens().TurnReadyCount;
        const int offers = screens().LastChanceOffers;
        return session->StepUntil(
            [&] {
                return screens().TurnReadyCount > turns || screens().LastChanceOffers > offers ||
                       screens().LastResult != Result::None;
            },
            maxFrames, kDt);
    }
    bool StartNormal(int index) {
        gm().StartStage(index);
        return UntilTurnOrEnd();
    }
    bool StartWithMap(std::shared_ptr<StageMapData> map, StageData stage = {}) {
        // Zero means not given and becomes one ball; a test that sets 30 keeps 30.
        if (stage.BallCount == 0) stage.BallCount = 1;
        gm().StartNormalStageWithMap(stage.DataIndex, std::move(map), stage);
        return UntilTurnOrEnd();
    }
    bool PlayTurn(float degrees) {
        session->Fire(degrees);
        return UntilTurnOrEnd();
    }
    std::int64_t Gold() { return user().GetCurrencyQuantity(UnifiedInventoryCurrencyType::Gold); }

    // Declared before session and so destroyed after it: the data folder outlives the session that
    // uses it.
    ScratchFolder scratch;
    std::unique_ptr<HeadlessPlaySession> session;
};

}  // namespace controllertest
