#include "SimRunner.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "data/RecordJson.h"
#include "data/manager/DataManager.h"
#include "data/manager/StageMapReader.h"
#include "data/user/UserData.h"
#include "play/brick/ObjectBrick.h"
#include "play/controller/HeadlessPlaySession.h"

namespace trelix_sim {

namespace fs = std::filesystem;
using Trelix6::GameModeType;
using Trelix6::HeadlessGameScreens;
using Trelix6::HeadlessPlaySession;

namespace {

// Frames one turn may take before the run counts as stuck (five minutes of play).
constexpr long long kMaxFramesPerTurn = 5LL * 60 * 70;
// Frames the stage start (map loads, the Infinity maps) may take.
constexpr int kMaxStartFrames = 20'000;

// The player record of a run lives here and goes with it.
class TempDataFolder {
public:
    TempDataFolder() {
        static std::atomic<int> counter{0};
        path_ = fs::temp_directory_path() /
                ("trelix-sim-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDataFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

fs::path defaultContent() {
    if (const char* env = std::getenv("TRELIX_ASSETS"); env && *env) return env;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path("assets") : exe.parent_path() / "assets";
}

std::shared_ptr<Trelix6::StageMapData> readMapFile(const fs::path& file, GameModeType mode, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read map " + file.string();
        return nullptr;
    }
    const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded()) {
        error = "map " + file.string() + " is not JSON";
        return nullptr;
    }
    const auto encoded = Trelix6::EncodeRecordJson("StageMapData", json, false);
    if (!encoded.ok) {
        error = "map " + file.string() + ": " + encoded.error;
        return nullptr;
    }
    const auto& blocks = Trelix6::DataManager::Instance().RawBlockDataCollection();
    auto map = Trelix6::StageMapReader::Read(encoded.bytes, file.string(), mode, blocks.get());
    if (!map) error = "map " + file.string() + " cannot be played on the board";
    return map;
}

std::int32_t liveBricks(Trelix6::TXWorld& world) {
    std::int32_t n = 0;
    for (Trelix6::ObjectBrick* b : world.AllBricks())
        if (!b->IsDestroying()) ++n;
    return n;
}

}  // namespace

float SimRunner::aimOf(int turn) const {
    const std::size_t i = std::min<std::size_t>(static_cast<std::size_t>(turn), options_.Aims.size() - 1);
    return options_.Aims[i];
}

SimRunner::Status SimRunner::Run(std::string& error) {
    TempDataFolder data;
    HeadlessPlaySession::Options sessionOptions;
    sessionOptions.Assets = options_.Content ? *options_.Content : defaultContent();
    sessionOptions.DataFolder = data.path();
    sessionOptions.Seed = options_.Seed;
    if (!fs::exists(sessionOptions.Assets / "Data" / "manifest.json")) {
        error = "no built assets in " + sessionOptions.Assets.string();
        return BadInput;
    }
    HeadlessPlaySession session(sessionOptions);
    if (Status s = startGame(session, error); s != Ok) return s;
    return play(session, error);
}

SimRunner::Status SimRunner::startGame(HeadlessPlaySession& session, std::string& error) {
    Trelix6::GameManager& gm = session.Manager();
    Trelix6::UserData& user = Trelix6::UserData::Instance();
    Trelix6::DataManager& dataManager = Trelix6::DataManager::Instance();
    auto& personal = user.ThePackedUserData()->ThePackedUserPersonalData;
    if (options_.Ball) {
        if (!dataManager.RawBallDataCollection()->DataDict.find(*options_.Ball)) {
            error = "unknown ball " + *options_.Ball;
            return BadInput;
        }
        personal->SelectedBallID = *options_.Ball;
    }
    // The controller's first frame starts the Infinity maps loading, one a frame; every mode
    // starts once they are in, so the decoding is not counted as the cost of flight.
    session.Step(options_.Dt);
    if (!session.StepUntil([&] { return gm.IsInfinityPreloaded(); }, kMaxStartFrames, options_.Dt)) {
        error = "the Infinity maps did not load";
        return Stuck;
    }

    if (options_.Map) {
        auto map = readMapFile(*options_.Map, options_.Mode, error);
        if (!map) return BadInput;
        const int balls = options_.Balls.value_or(1);
        if (options_.Mode == GameModeType::Normal) {
            Trelix6::StageData stage;
            stage.ID = map->StageID.value_or("map");
            stage.BallCount = balls;
            gm.StartNormalStageWithMap(0, map, stage);
        } else {
            Trelix6::StageRescueData row;
            row.ID = map->StageID.value_or("map");
            row.LevelInt = 1;
            row.BallCount = balls;
            gm.StartRescueStageWithMap(0, map, row);
        }
    } else if (options_.Mode == GameModeType::Normal) {
        const auto& stages = dataManager.RawStageDataCollection()->DataArray;
        const int count = stages ? static_cast<int>(stages->size()) : 0;
        if (*options_.Stage > count) {
            error = "no stage " + std::to_string(*options_.Stage) + " (there are " + std::to_string(count) + ")";
            return BadInput;
        }
        gm.StartStage(*options_.Stage - 1);
    } else if (options_.Mode == GameModeType::Rescue) {
        const auto& levels = dataManager.RawStageRescueDataCollection()->DataIndicesByLevelInt;
        const int count = levels ? static_cast<int>(levels->size()) : 0;
        if (*options_.Level > count) {
            error = "no rescue level " + std::to_string(*options_.Level) + " (there are " + std::to_string(count) + ")";
            return BadInput;
        }
        personal->ResetRescueLevelIndices(count);
        (*personal->RescueLevelIndices)[static_cast<std::size_t>(*options_.Level - 1)] = 0;
        personal->LastOpenRescueLevelIndex = *options_.Level - 1;
        gm.StartGameModeRescue();
    } else {
        gm.StartGameModeInfinity();
    }

    HeadlessGameScreens& screens = session.Screens();
    const bool started = session.StepUntil(
        [&] { return screens.HudOpenCount > 0 || screens.LastResult == HeadlessGameScreens::Result::MainMenu; },
        kMaxStartFrames, options_.Dt);
    if (screens.LastResult == HeadlessGameScreens::Result::MainMenu) {
        error = screens.MenuReason;
        return BadInput;
    }
    if (!started) {
        error = "the stage did not start";
        return Stuck;
    }
    if (options_.Balls && !options_.Map) {
        gm.BallCounts().Reset(*options_.Balls);
        screens.SetBallCountText("x" + std::to_string(*options_.Balls));
    }
    return Ok;
}

void SimRunner::writeTurn(HeadlessPlaySession& session, long long frames) {
    nlohmann::ordered_json line;
    line["turn"] = turnsFired_;
    line["score"] = session.World().Score();
    line["balls"] = session.Manager().BallCount();
    line["bricks"] = liveBricks(session.World());
    line["frames"] = frames;
    out_ << line.dump() << '\n';
}

SimRunner::Status SimRunner::play(HeadlessPlaySession& session, std::string& error) {
    using Clock = std::chrono::steady_clock;
    HeadlessGameScreens& screens = session.Screens();
    Trelix6::GameManager& gm = session.Manager();
    bool ready = screens.TurnReadyCount > 0, offer = false, pending = false;
    int chancesTaken = 0;
    std::string result;
    screens.OnTurnReady = [&](std::int32_t) { ready = true; };
    screens.OnLastChanceOffered = [&] { offer = true; };
    screens.OnResult = [&](HeadlessGameScreens::Result r) {
        using R = HeadlessGameScreens::Result;
        if (r == R::Success || r == R::RescueSuccess) result = "win";
        else if (r == R::MainMenu) result = "menu";
        else result = "loss";
    };

    long long frames = 0, ballSteps = 0;
    Clock::duration ballTime{};
    while (true) {
        if (offer) {
            offer = false;
            if (pending) writeTurn(session, frames);
            pending = false;
            const bool take = chancesTaken < options_.LastChances;
            if (take) ++chancesTaken;
            gm.OnLastChance(take);
        }
        if (!result.empty()) {
            if (pending) writeTurn(session, frames);
            break;
        }
        if (ready) {
            ready = false;
            if (pending) writeTurn(session, frames);
            pending = false;
            if (turnsFired_ >= options_.Turns) {
                result = "turns";
                break;
            }
            session.Fire(aimOf(turnsFired_));
            ++turnsFired_;
            pending = true;
            frames = 0;
        }
        const auto inFlight = static_cast<long long>(session.World().AllBallCount());
        const auto t0 = Clock::now();
        session.Step(options_.Dt);
        if (inFlight > 0) {
            ballTime += Clock::now() - t0;
            ballSteps += inFlight;
        }
        if (++frames > kMaxFramesPerTurn) {
            error = "turn " + std::to_string(turnsFired_) + " did not end after " + std::to_string(frames) + " frames";
            return Stuck;
        }
    }
    if (result == "menu") {
        error = screens.MenuReason;
        return BadInput;
    }

    nlohmann::ordered_json last;
    last["result"] = result;
    last["score"] = session.World().Score();
    last["turns"] = turnsFired_;
    last["stars"] = result == "win" && session.World().LastGameModeType() == GameModeType::Normal ? screens.ClearRank : 0;
    const double ns = ballSteps > 0
                          ? static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(ballTime).count()) /
                                static_cast<double>(ballSteps)
                          : 0.0;
    last["ns_per_ball_step"] = std::round(ns * 10.0) / 10.0;
    out_ << last.dump() << '\n';
    return Ok;
}

}  // namespace trelix_sim
