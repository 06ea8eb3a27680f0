/*
 * Saves and loads the player's packed record through a file-based game service and checks which
 * callbacks the manager raises. Loading takes two steps: LoadGame without an argument finds the
 * saved game and hands it to OnLoadCheck, and LoadGame with that game reads its bytes. The fixture
 * logs each callback as a word in told, so a test compares the whole sequence and notices one too
 * many. Faults and held answers imitate a failing or slow service, and each operation must still
 * end in one callback on the main thread.
 */
#include <gtest/gtest.h>

#include <thread>

#include "services/ServicesFixture.h"
#include "services/cloud/GpgsManager.h"
#include "services/desktop/FileGameService.h"

namespace Trelix6::test {
namespace {

// Holds every answer of the file service until the test releases it, on a thread of its choice.
class HeldGameService : public FileGameService {
public:
    using FileGameService::FileGameService;
    std::vector<std::function<void()>> held;

    // The base class still does the opening; only its answer is kept, packed with its values into
    // a function the test can run later.
    void OpenWithAutomaticConflictResolution(const std::string& name, OpenDone done) override {
        FileGameService::OpenWithAutomaticConflictResolution(name, [this, done](SavedGameRequestStatus s, SavedGame g) {
            held.push_back([done, s, g] { done(s, g); });
        });
    }
};

class CloudSaveTest : public ServicesFixture {
protected:
    CloudSaveTest() {
        GpgsManager::ResetForTests();
        Start();
        UseService(std::make_shared<FileGameService>(temp.path() / "cloud", true));
    }
    ~CloudSaveTest() override { GpgsManager::ResetForTests(); }

    // The service goes into the context before Init, which starts the sign-in, and the frame at
    // the end lets the sign-in answer arrive. Calling this again swaps the service in the middle
    // of a test.
    void UseService(std::shared_ptr<FileGameService> s) {
        service = std::move(s);
        GpgsManagerContext context;
        context.Service = service;
        context.PackedUserData = [] { return UserData::Instance().GetThePackedUserData(); };
        context.NowText = [] { return std::string("2026-12-27 20:30:00"); };
        GpgsManager::Configure(context);
        // A finished read brings bytes and a finished save brings none, so the two kinds of
        // success get different words.
        GpgsManager::OnSaveWorkSuccess = [this](std::optional<std::vector<std::uint8_t>> bytes, SavedGame game) {
            told.push_back(bytes ? "success bytes" : "success game");
            lastBytes = bytes;
            lastGame = game;
        };
        GpgsManager::OnSaveWorkFail = [this] { told.push_back("fail"); };
        GpgsManager::OnLoadCheck = [this](SavedGame game) {
            told.push_back(game ? "check game" : "check null");
            lastGame = game;
        };
        GpgsManager::Init();
        frames(1);
    }
    // Runs one operation to its end and a while after, so a second callback would show.
    std::vector<std::string> Run(const std::function<void()>& operation) {
        told.clear();
        operation();
        frames(10);
        return told;
    }

    std::shared_ptr<FileGameService> service;
    std::vector<std::string> told;
    std::optional<std::vector<std::uint8_t>> lastBytes;
    SavedGame lastGame;
};

TEST_F(CloudSaveTest, ANeverSavedOrDescriptionlessGameIsNothingToLoad) {
    EXPECT_EQ(GpgsManager::LastSignInStatus, SignInStatus::Success);
    EXPECT_EQ(Run([] { GpgsManager::LoadGame(); }), std::vector<std::string>{"check null"});
    // A game without a description counts as never saved, so the caller gets the same null answer
    // as before the first save.
    service->faults().nullDescription = true;
    EXPECT_EQ(Run([] { GpgsManager::LoadGame(); }), std::vector<std::string>{"check null"});
}

TEST_F(CloudSaveTest, ASavedRecordComesBackByteForByte) {
    const std::vector<std::uint8_t> packed = UserData::Instance().GetThePackedUserData();
    EXPECT_EQ(Run([] { GpgsManager::SaveGame(); }), std::vector<std::string>{"success game"});
    ASSERT_TRUE(lastGame);
    // Searching backwards from position 0 can only match at the start, so this is a prefix check.
    EXPECT_EQ(lastGame->Description.rfind("Saved Game at ", 0), 0u) << lastGame->Description;

    EXPECT_EQ(Run([] { GpgsManager::LoadGame(); }), std::vector<std::string>{"check game"});
    ASSERT_TRUE(lastGame);
    // The handle is copied because the callbacks of the next run overwrite lastGame.
    const SavedGame found = lastGame;
    EXPECT_EQ(Run([found] { GpgsManager::LoadGame(found); }), std::vector<std::string>{"success bytes"});
    ASSERT_TRUE(lastBytes);
    EXPECT_EQ(*lastBytes, packed);
}

TEST_F(CloudSaveTest, EveryFailureEndsInExactlyOneCallback) {
    GpgsManager::SaveGame();
    frames(2);
    // The game is saved and looked up while the service still works, so each case below has a
    // valid handle to read from.
    const SavedGame saved = [&] {
        GpgsManager::LoadGame();
        frames(2);
        return lastGame;
    }();
    ASSERT_TRUE(saved);
    struct Case {
        const char* name;
        std::function<void(FileGameService::Faults&)> fault;
        std::vector<std::string> save, load, read;
        const char* warning;
    };
    // A save and a search both have to open the game, so a failed open turns them into fail and
    // check null. Reading uses the handle found earlier and still succeeds. A refused sign-in
    // stops all three before any request and logs no warning.
    const std::vector<Case> cases = {
        {"sign-in refused", [](auto& f) { f.signInRefused = true; }, {"fail"}, {"fail"}, {"fail"}, nullptr},
        {"open fails", [](auto& f) { f.openFails = true; }, {"fail"}, {"check null"}, {"success bytes"},
         "Error opening game: InternalError"},
        {"commit fails", [](auto& f) { f.commitFails = true; }, {"fail"}, {"check game"}, {"success bytes"},
         "Error saving game: InternalError"},
        {"read fails", [](auto& f) { f.readFails = true; }, {"success game"}, {"check game"}, {"fail"},
         "Error reading game: InternalError"},
    };
    for (const Case& c : cases) {
        // Each case gets a new service so that faults do not add up, but the same folder, so the
        // game saved above is still there.
        auto fresh = std::make_shared<FileGameService>(temp.path() / "cloud", true);
        c.fault(fresh->faults());
        UseService(fresh);
        engine::LogCapture log;
        EXPECT_EQ(Run([] { GpgsManager::SaveGame(); }), c.save) << c.name;
        EXPECT_EQ(Run([] { GpgsManager::LoadGame(); }), c.load) << c.name;
        EXPECT_EQ(Run([saved] { GpgsManager::LoadGame(saved); }), c.read) << c.name;
        if (c.warning) {
            EXPECT_TRUE(log.contains(c.warning)) << c.name;
        }
    }
}

TEST_F(CloudSaveTest, ReadingANullGameFails) {
    // The argument selects the reading overload; with a null game it must answer with a failure
    // instead of staying silent.
    EXPECT_EQ(Run([] { GpgsManager::LoadGame(SavedGame{}); }), std::vector<std::string>{"fail"});
}

TEST_F(CloudSaveTest, NoAnswerEndsInOneFailureAfterThirtySecondsAndALateAnswerIsIgnored) {
    auto held = std::make_shared<HeldGameService>(temp.path() / "cloud", true);
    UseService(held);
    told.clear();
    GpgsManager::SaveGame();
    // The clock stops at 29.5 s, just short of the limit, and the next second takes it to about
    // 30.5 s, just past it.
    frames(static_cast<int>(29.5f / kDt));
    EXPECT_TRUE(told.empty());
    frames(static_cast<int>(1.0f / kDt));
    EXPECT_EQ(told, std::vector<std::string>{"fail"});
    ASSERT_EQ(held->held.size(), 1u);
    // The answer comes late, from the service's own thread.
    std::thread(held->held[0]).join();
    frames(10);
    EXPECT_EQ(told, std::vector<std::string>{"fail"});
}

TEST_F(CloudSaveTest, AnAnswerFromAnotherThreadReachesTheCallbackOnTheMainThread) {
    auto held = std::make_shared<HeldGameService>(temp.path() / "cloud", true);
    UseService(held);
    const auto main = std::this_thread::get_id();
    std::thread::id seenOn;
    // Replaces the fixture's handler with one that notes the thread it runs on.
    GpgsManager::OnLoadCheck = [&](SavedGame) { seenOn = std::this_thread::get_id(); };
    GpgsManager::LoadGame();
    frames(2);
    ASSERT_EQ(held->held.size(), 1u);
    // The join makes sure the answer was given on the other thread before the frame runs, so the
    // callback can only come from that frame.
    std::thread(held->held[0]).join();
    frames(1);
    EXPECT_EQ(seenOn, main);
}

}  // namespace
}  // namespace Trelix6::test
