/*
 * Sets up one headless game from the options and steps it frame by frame until something has to be
 * decided. Start creates the session, so it must return Ready before the game is advanced, fired
 * or answered. From then on screen callbacks raise ready_, offer_ and result_ while frames run,
 * and Advance turns them into events. The caller answers Ready with Fire and an offer with
 * AnswerLastChance, then calls Advance again.
 */
#include "SimGame.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "data/RecordJson.h"
#include "data/manager/DataManager.h"
#include "data/manager/StageMapReader.h"
#include "data/save/UnifiedInventoryItemType.h"
#include "data/user/UserData.h"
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

// A fresh folder for the player record of one game.
fs::path makeDataFolder() {
    // The process id keeps simulators running side by side apart, and the counter does the same
    // for games within one process. A folder left under the same name by an earlier process is
    // emptied first.
    static std::atomic<int> counter{0};
    fs::path path = fs::temp_directory_path() /
                    ("trelix-sim-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(path);
    fs::create_directories(path);
    return path;
}

// Goes from JSON text to an encoded StageMapData record and then through StageMapReader, which
// also gets the block table and the mode. Each failed step returns null with error naming the
// file.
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

}  // namespace

fs::path SimGame::DefaultContent() {
    // A TRELIX_ASSETS that is set but empty counts as unset.
    if (const char* env = std::getenv("TRELIX_ASSETS"); env && *env) return env;
    std::error_code ec;
    // On Linux this link names the running binary, so the assets are found from any working
    // directory. If it cannot be read, the fallback is relative to the current directory.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path("assets") : exe.parent_path() / "assets";
}

// options_ is a reference, so the caller's SimOptions must outlive the game.
SimGame::SimGame(const SimOptions& options) : options_(options) {}

SimGame::~SimGame() {
    // The session was given the data folder, so it is destroyed before the folder is removed. The
    // error_code overload keeps a failed removal from throwing out of the destructor. dataFolder_
    // is still empty if Start gave up before making it.
    session_.reset();
    if (!dataFolder_.empty()) {
        std::error_code ec;
        fs::remove_all(dataFolder_, ec);
    }
}

SimGame::Event SimGame::Start(std::string& error) {
    HeadlessPlaySession::Options sessionOptions;
    sessionOptions.Assets = options_.Content ? *options_.Content : DefaultContent();
    sessionOptions.Seed = options_.Seed;
    // Tested before the folder and the session are made, so wrong assets leave nothing to clean
    // up.
    if (!fs::exists(sessionOptions.Assets / "Data" / "manifest.json")) {
        error = "no built assets in " + sessionOptions.Assets.string();
        return Event::BadInput;
    }
    dataFolder_ = makeDataFolder();
    sessionOptions.DataFolder = dataFolder_;
    session_ = std::make_unique<HeadlessPlaySession>(sessionOptions);
    HeadlessPlaySession& session = *session_;

    Trelix6::GameManager& gm = session.Manager();
    Trelix6::UserData& user = Trelix6::UserData::Instance();
    Trelix6::DataManager& dataManager = Trelix6::DataManager::Instance();
    auto& personal = user.ThePackedUserData()->ThePackedUserPersonalData;
    if (options_.Ball) {
        if (!dataManager.RawBallDataCollection()->DataDict.find(*options_.Ball)) {
            error = "unknown ball " + *options_.Ball;
            return Event::BadInput;
        }
        personal->SelectedBallID = *options_.Ball;
    }
    if (options_.Variant) {
        // A new record draws its stage-table variant; the option overrides the draw.
        auto item = user.FindInventoryItem(Trelix6::UnifiedInventoryItemType::Log,
                                           Trelix6::DataManager::kABTestingIndexID);
        if (!item) {
            error = "the player record has no stage-table variant";
            return Event::BadInput;
        }
        // The variant goes into both the player record and the data manager, and it does so before
        // any stage is looked up or started below.
        item->Quantity = *options_.Variant;
        dataManager.OnChangeABTestingStageInfo(*options_.Variant);
    }
    // The controller's first frame starts the Infinity maps loading, one a frame; every mode
    // starts once they are in, so the decoding is not counted as the cost of flight.
    session.Step(options_.Dt);
    if (!session.StepUntil([&] { return gm.IsInfinityPreloaded(); }, kMaxStartFrames, options_.Dt)) {
        error = "the Infinity maps did not load";
        return Event::Stuck;
    }

    if (options_.Map) {
        auto map = readMapFile(*options_.Map, options_.Mode, error);
        if (!map) return Event::BadInput;
        // A map game gets its ball count through the row built here, which is why the reset after
        // the start leaves map games out.
        const int balls = options_.Balls.value_or(1);
        if (options_.Mode == GameModeType::Normal) {
            Trelix6::StageData stage;
            stage.ID = map->StageID.value_or("map");
            stage.BallCount = balls;
            if (options_.Stars) {
                stage.Star2Score = options_.Stars->first;
                stage.Star3Score = options_.Stars->second;
            }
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
        // SimOptions::Parse lets a normal game through only with a stage or a map, so Stage has a
        // value here. Options filled in another way must keep that rule. With 300 stages, --stage
        // 300 starts index 299 and 301 is refused.
        if (*options_.Stage > count) {
            error = "no stage " + std::to_string(*options_.Stage) + " (there are " + std::to_string(count) + ")";
            return Event::BadInput;
        }
        gm.StartStage(*options_.Stage - 1);
    } else if (options_.Mode == GameModeType::Rescue) {
        const auto& levels = dataManager.RawStageRescueDataCollection()->DataIndicesByLevelInt;
        const int count = levels ? static_cast<int>(levels->size()) : 0;
        if (*options_.Level > count) {
            error = "no rescue level " + std::to_string(*options_.Level) + " (there are " + std::to_string(count) + ")";
            return Event::BadInput;
        }
        // StartGameModeRescue takes no level, so the choice travels through the player record. The
        // index list is reset for all levels, the chosen slot is set to 0 for the first variant,
        // and --level 3 makes 2 the last open index.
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
    // The wait ends on the main menu as well as on an open HUD, so this case is told apart before
    // the start counts as good.
    if (screens.LastResult == HeadlessGameScreens::Result::MainMenu) {
        error = screens.MenuReason;
        return Event::BadInput;
    }
    if (!started) {
        error = "the stage did not start";
        return Event::Stuck;
    }
    // Stages from the tables get their own ball count as they start, so the override has to come
    // after that. The HUD text is set along with it to keep the two in step.
    if (options_.Balls && !options_.Map) {
        gm.BallCounts().Reset(*options_.Balls);
        screens.SetBallCountText("x" + std::to_string(*options_.Balls));
    }

    // The callbacks are attached only now. A turn that became ready during the start shows in the
    // counter alone, and without this line Advance would wait for a signal already given.
    ready_ = screens.TurnReadyCount > 0;
    screens.OnTurnReady = [this](std::int32_t) { ready_ = true; };
    screens.OnLastChanceOffered = [this] { offer_ = true; };
    screens.OnResult = [this](HeadlessGameScreens::Result r) {
        using R = HeadlessGameScreens::Result;
        if (r == R::Success || r == R::RescueSuccess) result_ = Event::Win;
        else if (r == R::MainMenu) result_ = Event::Menu;
        else result_ = Event::Loss;
    };
    return Event::Ready;
}

// Looks at the flags before stepping, so an event already raised is returned without running a
// frame. An offer goes before an end, and an end before a turn start. offer_ and ready_ are used
// up when returned, while result_ stays, so further calls after the end give the same answer.
SimGame::Event SimGame::Advance(std::string& error) {
    using Clock = std::chrono::steady_clock;
    HeadlessPlaySession& session = *session_;
    while (true) {
        if (offer_) {
            offer_ = false;
            return Event::LastChanceOffer;
        }
        if (result_ != Event::Ready) {
            if (result_ == Event::Menu) error = session.Screens().MenuReason;
            return result_;
        }
        if (ready_) {
            ready_ = false;
            return Event::Ready;
        }
        // Counted before the step, so the time is charged to the balls that were in flight when
        // the frame began. A frame of 5000 ns with 10 balls adds 10 ball steps, or 500 ns each;
        // frames without balls are not timed.
        const auto inFlight = static_cast<long long>(session.World().AllBallCount());
        const auto t0 = Clock::now();
        session.Step(options_.Dt);
        if (inFlight > 0) {
            ballTime_ += Clock::now() - t0;
            ballSteps_ += inFlight;
        }
        // The limit is 5 * 60 * 70 = 21000 frames, which is five minutes at the default frame
        // time; a larger --dt covers more play. Only Fire resets the count, so frames after a
        // last-chance answer still belong to the same turn.
        if (++frames_ > kMaxFramesPerTurn) {
            error = "did not end after " + std::to_string(frames_) + " frames";
            return Event::Stuck;
        }
    }
}

void SimGame::Fire(float degrees) {
    session_->Fire(degrees);
    frames_ = 0;
}

void SimGame::AnswerLastChance(bool take) { session_->Manager().OnLastChance(take); }

double SimGame::NanosecondsPerBallStep() const {
    // Without this, a game in which no ball flew would divide by zero.
    if (ballSteps_ == 0) return 0.0;
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(ballTime_).count();
    return static_cast<double>(ns) / static_cast<double>(ballSteps_);
}

}  // namespace trelix_sim
