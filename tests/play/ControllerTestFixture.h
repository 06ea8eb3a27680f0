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

namespace controllertest {

namespace fs = std::filesystem;
using namespace Trelix6;
using Result = HeadlessGameScreens::Result;

inline constexpr float kDt = 1.0f / 70.0f;

class ScratchFolder {
public:
    ScratchFolder() {
        static std::atomic<int> counter{0};
        path_ = fs::temp_directory_path() /
                ("trelix-controller-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

inline fs::path BuiltAssets() {
    const char* env = std::getenv("TRELIX_ASSETS");
    return env && *env ? fs::path(env) : fs::path("assets");
}

// A map of the board's size with the given bricks (column, row, hit points) of kind BLK001.
inline std::shared_ptr<StageMapData> MapWith(std::initializer_list<std::array<int, 3>> bricks, int rows = 13) {
    auto map = std::make_shared<StageMapData>();
    map->StageID = "test";
    map->TheBlockDatas.emplace(11, rows);
    int index = 0;
    for (const auto& [c, r, hp] : bricks) {
        auto cell = std::make_shared<StageMapBlockData>();
        cell->DataID = "BLK001";
        cell->DataObjectIndex = index++;
        cell->HorzIndex = c;
        cell->VertIndex = r;
        cell->HealthPoint = hp;
        cell->BlockColorID = "BKC002";
        (*map->TheBlockDatas)(c, r) = cell;
    }
    return map;
}

class ControllerTest : public ::testing::Test {
public:
    void SetUp() override {
        engine::Log::setConsoleEnabled(false);
        if (!fs::exists(BuiltAssets() / "Data" / "manifest.json")) GTEST_SKIP() << "no built assets";
        Open(BuiltAssets());
    }
    void TearDown() override {
        session.reset();
        engine::Log::reset();
    }

    void Open(const fs::path& assets) {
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
        if (stage.BallCount == 0) stage.BallCount = 1;
        gm().StartNormalStageWithMap(stage.DataIndex, std::move(map), stage);
        return UntilTurnOrEnd();
    }
    bool PlayTurn(float degrees) {
        session->Fire(degrees);
        return UntilTurnOrEnd();
    }
    std::int64_t Gold() { return user().GetCurrencyQuantity(UnifiedInventoryCurrencyType::Gold); }

    ScratchFolder scratch;
    std::unique_ptr<HeadlessPlaySession> session;
};

}  // namespace controllertest
