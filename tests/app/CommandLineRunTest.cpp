// Starts asked for on the command line and scripted runs: what they refuse and what they
// leave behind.

#include <filesystem>
#include <fstream>

#include "AppFixture.h"
#include "app/boot/ScriptCommand.h"
#include "app/boot/ScriptRunner.h"
#include "data/user/UserData.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/input/Input.h"
#include "play/controller/GameManager.h"
#include "play/world/TXWorld.h"

namespace {

using Trelix6::GameOptions;
using Trelix6::ScriptCommand;
using Trelix6::ScriptRunner;

// Drives the real app with options as a command line would give them. Tests that expect the start
// itself to fail build their own GameApp, since start() counts a failed start as an error.
class CommandLineRunTest : public AppFixture {
protected:
    // Runs frames until pred holds (at most limit).
    bool until(const std::function<bool()>& pred, int limit = 3000) {
        for (int i = 0; i < limit; ++i) {
            if (pred()) return true;
            // When the app ends its run the condition is asked one last time, as the final frame
            // may have met it.
            if (!app->StepFrame()) return pred();
        }
        return pred();
    }
    std::filesystem::path writeScript(const std::string& text) {
        const auto file = dataDir / "script.txt";
        // The stream is a temporary and closes at the end of this statement, so the text is in the
        // file before the app opens it.
        std::ofstream(file) << text;
        return file;
    }
};

TEST_F(CommandLineRunTest, ARescueStartOnAFirstStartRotatesTheLadderAndPlays) {
    GameOptions o = options();
    o.Mode = Trelix6::GameModeType::Rescue;
    // Capturing starts before the app does, so messages logged during the start are included.
    engine::LogCapture log;
    start(o);
    // Waits for both the Rescue mode and a board ready to aim; either alone could hold at an
    // earlier point of the start.
    ASSERT_TRUE(until([] {
        auto* gm = Trelix6::GameManager::Instance();
        return gm && gm->TheWorld().LastGameModeType() == Trelix6::GameModeType::Rescue &&
               gm->TheWorld().TheState() == Trelix6::TXWorld::State::AllBallReady;
    })) << "no rescue board to aim at";
    EXPECT_FALSE(log.contains("no rescue row"));
    EXPECT_GE(Trelix6::GameManager::Instance()->BallCount(), 1);
    const auto& indices = *Trelix6::UserData::Instance().ThePackedUserData()->ThePackedUserPersonalData->RescueLevelIndices;
    for (int index : indices) EXPECT_GE(index, 0);
}

// The start itself succeeds and the refusal comes from Run, as exit code 2. The frame limit ends
// the run if such a stage were accepted after all.
TEST_F(CommandLineRunTest, AStageOutsideTheTableIsABadOption) {
    for (int stage : {61, 999}) {
        GameOptions o = options();
        o.Mode = Trelix6::GameModeType::Normal;
        o.Stage = stage;
        o.Frames = 2000;
        start(o);
        EXPECT_EQ(app->Run(), 2) << "--stage " << stage;
    }
}

TEST_F(CommandLineRunTest, AStageInTheTableStillRuns) {
    GameOptions o = options();
    o.Mode = Trelix6::GameModeType::Normal;
    o.Stage = 3;
    o.Frames = 600;
    start(o);
    EXPECT_EQ(app->Run(), 0);
}

// Two of the scripts carry numbers beyond the limits and one an unknown command. Each must be
// refused with its line number, and before the save folder appears.
TEST_F(CommandLineRunTest, ABadOrMissingScriptIsRefusedBeforeAnySaveIsWritten) {
    for (const std::string& text : {std::string("wait 1e300\n"), std::string("frames 1e19\n"), std::string("jump\n")}) {
        GameOptions o = options();
        o.Script = writeScript(text).string();
        // Cleared on each pass, so a save folder found below can only come from this pass.
        std::filesystem::remove_all(dataDir / "data");
        Trelix6::GameApp game(o);
        std::string error;
        EXPECT_FALSE(game.Start(error)) << text;
        EXPECT_NE(error.find("script line 1"), std::string::npos) << error;
        EXPECT_FALSE(std::filesystem::exists(dataDir / "data" / "upd")) << text;
    }
    GameOptions o = options();
    o.Script = (dataDir / "no-such-script.txt").string();
    Trelix6::GameApp game(o);
    std::string error;
    EXPECT_FALSE(game.Start(error));
    EXPECT_NE(error.find("cannot read the script"), std::string::npos) << error;
}

// One sound effect has the largest signed 32-bit id and the other a valid one. The bad entry must
// be logged with its file and the permitted range, while the app starts and runs on.
TEST_F(CommandLineRunTest, AnEffectIdTooLargeInTheBuiltSoundsIsSkippedNamingItsFile) {
    const auto copy = dataDir / "assets";
    // Works on a copy because the manifest is overwritten below, and other tests use the built
    // assets.
    std::filesystem::copy(assets(), copy,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::copy_symlinks);
    std::ofstream(copy / "Sounds" / "manifest.json", std::ios::trunc)
        << R"({"effects": [{"id": 2147483647, "path": "Sounds/ui_click"}, {"id": 0, "path": "Sounds/ui_click"}]})";
    GameOptions o = options();
    o.Assets = copy.string();
    engine::LogCapture log;
    start(o);
    frames(5);
    EXPECT_TRUE(log.contains("Sounds/manifest.json: effect id 2147483647 is outside 0 to 1023"));
    EXPECT_FALSE(log.contains("title scene"));
}

// The error must name the option at fault; the same option with a folder name is accepted.
TEST(CommandLineOptionsTest, AnEmptyDataFolderIsRefused) {
    std::string error;
    EXPECT_FALSE(GameOptions::Parse({"--data-dir", ""}, error));
    EXPECT_NE(error.find("--data-dir"), std::string::npos);
    EXPECT_TRUE(GameOptions::Parse({"--data-dir", "here"}, error));
}

// A day is 86400 seconds, and at 70 frames a second that is 86400 * 70 = 6048000 frames. Both
// limits are themselves allowed and one more is refused.
TEST(ScriptCommandTest, WaitsAndFrameCountsBeyondADayAreRefused) {
    std::string error;
    for (const char* line : {"wait 1e300", "frames 1e19", "wait 86401", "frames 6048001"})
        EXPECT_FALSE(ScriptCommand::ParseScript(line, error)) << line;
    EXPECT_TRUE(ScriptCommand::ParseScript("wait 86400\nframes 6048000\n", error)) << error;
}

// Runs scripts against a bare engine with a headless backend, without the game, so only the
// runner's own behaviour is tested.
class ScriptRunnerTest : public ::testing::Test {
protected:
    ScriptRunnerTest() {
        engine.makeCurrent();
        engine.setBackend(&backend);
    }
    ScriptRunner::Outcome run(const std::string& text, ScriptRunner::Screenshot shot = {}) {
        std::string error;
        auto commands = ScriptCommand::ParseScript(text, error);
        EXPECT_TRUE(commands) << error;
        // The runner is told the same step that the callback advances the engine by, so its waits
        // agree with engine time. The callback returns true to let the script go on.
        ScriptRunner runner(engine, 1.0f / 70.0f, [this] {
            engine.step(1.0f / 70.0f);
            return true;
        }, std::move(shot));
        return runner.Run(*commands);
    }
    engine::Engine engine;
    engine::HeadlessBackend backend;
};

// The same script runs twice and only the screenshot callback's answer differs. After a failed
// write the outcome is Failed, even though the script goes on to ask for quit.
TEST_F(ScriptRunnerTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
    EXPECT_EQ(run("screenshot a.png\nquit\n", [](const std::filesystem::path&) { return false; }),
              ScriptRunner::Outcome::Failed);
    EXPECT_EQ(run("screenshot a.png\nquit\n", [](const std::filesystem::path&) { return true; }),
              ScriptRunner::Outcome::Quit);
}

TEST_F(ScriptRunnerTest, PointsAreTakenAsAScreenshotShowsThem) {
    // 720 by 1280 with the origin top-left: near the top of the screen is high in the layout.
    run("down 100 200\n");
    const engine::Vector2 p = engine.input().pointer().position;
    EXPECT_FLOAT_EQ(p.x, 100.0f);
    // The vertical axis is turned over: 1280 - 200 = 1080, while x stays as written.
    EXPECT_FLOAT_EQ(p.y, 1080.0f);
}

}  // namespace
