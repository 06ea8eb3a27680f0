/*
 * Follows resource loads from the store to the loader's completion callbacks. A load passes
 * through two stages: its file is read, then the store's pump, hooked into the engine's Routines
 * phase, marks the request done. The loader looks at its registered requests in its own step,
 * which comes before the pump in a frame, so a finished load is reported one frame later. Waiting
 * for the reads before stepping keeps these frame counts exact.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "FrameworkFixture.h"
#include "engine/base/ResourceStore.h"
#include "framework/loader/ResourceAsyncLoader.h"
#include "support/TempFolder.h"

using namespace Net::Orvane::Halcyx;
using engine::ResourceKind;
using engine::ResourceRequest;
namespace fs = std::filesystem;

namespace {

class LoaderTest : public FrameworkFixture {
protected:
    trelix::test::TempFolder folder{"trelix-loader"};
    fs::path root = folder.path();
    std::unique_ptr<engine::ResourceStore> store;
    std::vector<std::string> completed;

    void SetUp() override {
        FrameworkFixture::SetUp();
        fs::create_directories(root / "Fonts");
        for (const char* name : {"A", "B", "C"}) std::ofstream(root / "Fonts" / name) << name;
        store = std::make_unique<engine::ResourceStore>(root);
        // The hook uses `store` in each frame, so no frame may run once `TearDown` has reset it.
        engine.addHook(engine::Engine::Phase::Routines, [this] { store->pump(); });
    }
    void TearDown() override {
        store.reset();
        FrameworkFixture::TearDown();
    }
    std::shared_ptr<ResourceRequest> load(const std::string& path) {
        return store->loadAsync(path, ResourceKind::Bytes);
    }
    // The label is captured by value because the callback runs frames after this call has
    // returned. A request without a result is recorded as missing, so failed loads are reported
    // too.
    ResourceAsyncLoader::CompletedAction record(std::string label) {
        return [this, label](const std::shared_ptr<ResourceRequest>& r) {
            completed.push_back(label + (r->result() ? "" : " (missing)"));
        };
    }
    ResourceAsyncLoader& loader() { return ResourceAsyncLoader::Instance(); }
};

TEST_F(LoaderTest, LivesOnItsOwnKeptObject) {
    ResourceAsyncLoader& l = loader();
    EXPECT_EQ(l.gameObject().name(), "ResourceAsyncLoader");
    EXPECT_TRUE(l.gameObject().keptAcrossLoads());
    EXPECT_EQ(&ResourceAsyncLoader::Instance(), &l);
}

TEST_F(LoaderTest, EachLoadIsReportedOnceInTheFrameAfterItIsDone) {
    loader().RegistLoader(load("Fonts/A"), record("A"));
    loader().RegistLoader(load("Fonts/Nope"), record("Nope"));
    EXPECT_EQ(loader().AsyncCount(), 2);
    store->waitForReads();
    engine::LogCapture log;
    frames(1);  // the store completes the loads after the loader's step
    EXPECT_TRUE(completed.empty());
    EXPECT_EQ(loader().AsyncCount(), 2);
    // The loader's step now finds both requests done. The order between them is not checked, only
    // that both arrive.
    frames(1);
    EXPECT_EQ(completed.size(), 2u);
    EXPECT_NE(std::find(completed.begin(), completed.end(), "Nope (missing)"), completed.end());
    EXPECT_EQ(loader().AsyncCount(), 0);
    frames(2);
    EXPECT_EQ(completed.size(), 2u) << "reported once";
}

TEST_F(LoaderTest, LaterLoadsAreReportedLaterAndUnfinishedOnesStayCounted) {
    loader().RegistLoader(load("Fonts/A"), record("A"));
    store->waitForReads();
    // Completes A without reporting it yet, so the hold that follows affects B alone.
    frames(1);
    store->hold();
    loader().RegistLoader(load("Fonts/B"), record("B"));
    store->waitForReads();
    frames(3);
    EXPECT_EQ(completed, (std::vector<std::string>{"A"}));
    EXPECT_EQ(loader().AsyncCount(), 1) << "B is read but not done while the store holds";
    store->release();
    // The first frame lets the store complete B, and the second lets the loader report it.
    frames(2);
    EXPECT_EQ(completed, (std::vector<std::string>{"A", "B"}));
}

TEST_F(LoaderTest, LoadsRegisteredByACompletionWaitForTheNextStep) {
    // Loaded up front, so that it is done by the time A's callback registers it.
    auto c = load("Fonts/C");
    loader().RegistLoader(load("Fonts/A"), [&](const std::shared_ptr<ResourceRequest>&) {
        completed.push_back("A");
        loader().RegistLoader(c, record("C"));  // already done: still not reported in this step
        // A still counts while its own callback runs, so the total with C is 2.
        EXPECT_EQ(loader().AsyncCount(), 2);
    });
    store->waitForReads();
    frames(2);
    EXPECT_EQ(completed, (std::vector<std::string>{"A"}));
    EXPECT_EQ(loader().AsyncCount(), 1);
    frames(1);
    EXPECT_EQ(completed, (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(loader().AsyncCount(), 0);
}

// A null request must not be counted, since it could never complete and would keep the count above
// zero.
TEST_F(LoaderTest, NullRequestIsRefusedWithAnError) {
    engine::LogCapture log;
    loader().RegistLoader(nullptr, record("none"));
    EXPECT_EQ(loader().AsyncCount(), 0);
    EXPECT_EQ(log.errors().size(), 1u);
}

}  // namespace
