/*
 * Checks loading of files below a root folder, both directly and through background requests. The
 * fixture writes a small asset tree into a temporary folder and points a store at it. A direct
 * load resolves a name against the extensions of its kind and returns the content, or null with a
 * logged error. A background load has two stages: the file is read first, then pump() marks the
 * request done and runs its callback on the pumping thread. Tests therefore call waitForReads()
 * before pump(), except where the store is told to complete at the next pump.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "TempDir.h"
#include "engine/base/Log.h"
#include "engine/base/ResourceStore.h"

using engine::LogCapture;
using engine::ResourceKind;
using engine::ResourceRequest;
using engine::ResourceStore;

namespace {

class ResourceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        TempDir::writeFile(temp.path() / "MapData" / "3.bin", std::string("\x93\x01\x02\x03", 4));
        TempDir::writeFile(temp.path() / "Texts" / "help.txt", "help text");
        TempDir::writeFile(temp.path() / "Tables" / "items.json", R"({"ITM001": 3})");
        TempDir::writeFile(temp.path() / "Tables" / "broken.json", "{oops");
        TempDir::writeFile(temp.path() / "Sound" / "click.wav", "RIFF");
        // This file sits beside the root, so "../outside" names something that exists. A null
        // result then shows that the path was refused, not that the file was absent.
        TempDir::writeFile(temp.path().parent_path() / "outside.bin", "secret");
    }

    TempDir temp;
    // Members are built in declaration order, so temp must stay above store, which takes its root
    // from temp.path().
    ResourceStore store{temp.path()};
};

}  // namespace

TEST_F(ResourceStoreTest, SyncLoadsProbeTheKindsExtensions) {
    auto map = store.loadBytes("MapData/3");
    ASSERT_TRUE(map);
    EXPECT_EQ(*map, (std::vector<std::uint8_t>{0x93, 1, 2, 3}));
    EXPECT_EQ(store.loadText("Texts/help"), "help text");
    EXPECT_EQ(store.loadText("Sound/click.wav"), "RIFF");  // a full name is taken as is
    // A leading slash still means the store's root, not the root of the file system.
    auto items = store.loadJson("/Tables/items");
    ASSERT_TRUE(items);
    EXPECT_EQ((*items)["ITM001"], 3);
    auto resource = store.load("MapData/3", ResourceKind::Bytes);
    ASSERT_TRUE(resource);
    // The resource keeps the name as requested, without extension, while file holds the full path
    // that probing settled on.
    EXPECT_EQ(resource->path, "MapData/3");
    EXPECT_EQ(resource->file, temp.path() / "MapData" / "3.bin");
    EXPECT_FALSE(store.locate("MapData", ResourceKind::Bytes));  // folders are no resources
}

TEST_F(ResourceStoreTest, MissingOrRefusedResourcesAreNullWithAnError) {
    struct Case { const char* path; ResourceKind kind; const char* error; };
    // The kind decides which extensions are tried: Texts/help exists as help.txt, yet asking for
    // it as Bytes finds nothing. The last three paths are turned down for their form: a climb out
    // of the root, a backslash and an empty name.
    const Case cases[] = {
        {"MapData/9", ResourceKind::Bytes, "Resource not found: MapData/9"},
        {"Texts/help", ResourceKind::Bytes, "Resource not found: Texts/help"},
        {"Tables/broken", ResourceKind::Json, "Resource is not valid JSON: Tables/broken"},
        {"../outside", ResourceKind::Bytes, "Bad resource path"},
        {"MapData\\3", ResourceKind::Bytes, "Bad resource path"},
        {"", ResourceKind::Text, "Bad resource path"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        LogCapture capture;
        EXPECT_FALSE(store.load(c.path, c.kind));
        // One failure must log exactly one error. The check is an ASSERT because the next line
        // indexes the first entry.
        ASSERT_EQ(capture.errors().size(), 1u);
        EXPECT_NE(capture.errors()[0].find(c.error), std::string::npos) << capture.errors()[0];
    }
}

TEST_F(ResourceStoreTest, AsyncLoadsCompleteOnlyInPumpOnTheCallersThread) {
    std::vector<std::string> completed;
    std::thread::id callbackThread;
    auto onDone = [&](const ResourceRequest& r) {
        completed.push_back(r.path());
        callbackThread = std::this_thread::get_id();
    };
    auto a = store.loadAsync("MapData/3", ResourceKind::Bytes, onDone);
    auto b = store.loadAsync("Tables/items", ResourceKind::Json, onDone);
    store.waitForReads();
    EXPECT_FALSE(a->isDone());
    // A finished read stops at 0.9, and the last tenth comes with completion in pump(), so
    // progress 1.0 goes together with isDone().
    EXPECT_EQ(a->progress(), 0.9f);
    EXPECT_EQ(store.pendingCount(), 2u);

    store.pump();
    // Callbacks run in the order of the requests, whichever read ended first.
    EXPECT_EQ(completed, (std::vector<std::string>{"MapData/3", "Tables/items"}));
    EXPECT_EQ(callbackThread, std::this_thread::get_id());
    EXPECT_TRUE(a->isDone());
    EXPECT_EQ(a->progress(), 1.0f);
    ASSERT_TRUE(b->result());
    EXPECT_EQ(b->result()->json["ITM001"], 3);
    EXPECT_EQ(store.pendingCount(), 0u);
    store.pump();
    EXPECT_EQ(completed.size(), 2u);  // reported once
}

TEST_F(ResourceStoreTest, FrameLockedLoadsCompleteAtTheNextPumpWithoutWaitingOnTheWorker) {
    store.setCompleteOnNextPump(true);
    int completed = 0;
    // Even rounds load JSON and odd rounds load bytes, so both kinds are covered without depending
    // on how fast a read is.
    for (int i = 0; i < 20; ++i) {
        auto r = store.loadAsync(i % 2 ? "MapData/3" : "Tables/items", i % 2 ? ResourceKind::Bytes : ResourceKind::Json,
                                 [&](const ResourceRequest&) { ++completed; });
        store.pump();  // no waitForReads(): the next pump is always enough
        EXPECT_TRUE(r->isDone()) << i;
    }
    EXPECT_EQ(completed, 20);
}

TEST_F(ResourceStoreTest, HeldCompletionsWaitForRelease) {
    int calls = 0;
    store.hold();
    auto request = store.loadAsync("Texts/help", ResourceKind::Text, [&](const ResourceRequest&) { ++calls; });
    // The read has ended before the pumps, so what keeps the request unfinished here is the hold
    // alone.
    store.waitForReads();
    store.pump();
    store.pump();
    EXPECT_FALSE(request->isDone());
    EXPECT_LT(request->progress(), 1.0f);
    EXPECT_FALSE(request->result());
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(store.pendingCount(), 1u);

    store.release();
    store.pump();
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(request->result()->text(), "help text");
}

TEST_F(ResourceStoreTest, AsyncFailuresAndReentrantCallbacks) {
    LogCapture capture;
    // Declared outside the callback so that the request made inside it can be examined after the
    // pump.
    std::shared_ptr<ResourceRequest> second;
    int secondCalls = 0;
    auto missing = store.loadAsync("Fonts & Materials/NotoSans-Medium", ResourceKind::Bytes,
                                   [&](const ResourceRequest& r) {
                                       EXPECT_FALSE(r.result());
                                       second = store.loadAsync("MapData/3", ResourceKind::Bytes,
                                                                [&](const ResourceRequest&) { ++secondCalls; });
                                   });
    // Queued behind the missing file, so one pump has to survive both a callback that starts a
    // load and one that throws. The exception ends up in the log and the request still counts as
    // done.
    auto throwing = store.loadAsync("Texts/help", ResourceKind::Text,
                                    [](const ResourceRequest&) { throw std::runtime_error("boom"); });
    store.waitForReads();
    EXPECT_TRUE(capture.errors().empty());  // worker threads log nothing themselves
    store.pump();
    EXPECT_TRUE(missing->isDone());
    EXPECT_TRUE(throwing->isDone());
    EXPECT_TRUE(capture.contains("Resource not found: Fonts & Materials/NotoSans-Medium"));
    EXPECT_TRUE(capture.contains("boom"));
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->isDone());  // registered during the pump: a later pump completes it
    store.waitForReads();
    store.pump();
    EXPECT_EQ(secondCalls, 1);
}

TEST_F(ResourceStoreTest, DestroyingTheStoreDropsUnfinishedLoads) {
    int calls = 0;
    std::shared_ptr<ResourceRequest> request;
    {
        ResourceStore local(temp.path());
        // The block ends without a pump. The request outlives its store through the shared
        // pointer, stays unfinished, and its callback is dropped.
        request = local.loadAsync("MapData/3", ResourceKind::Bytes, [&](const ResourceRequest&) { ++calls; });
    }
    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(calls, 0);
}

TEST(ResourceStoreRoot, EnvironmentOverridesTheFallback) {
    const char* old = std::getenv("TRELIX_ASSETS");
    // Copied because setenv may invalidate the pointer from getenv. Afterwards old is only tested
    // for null, which tells an unset variable from an empty one.
    std::string saved = old ? old : "";
    ::setenv("TRELIX_ASSETS", "/opt/assets", 1);
    EXPECT_EQ(ResourceStore::defaultRoot("/app/assets"), std::filesystem::path("/opt/assets"));
    ::setenv("TRELIX_ASSETS", "", 1);
    // An empty variable counts as unset, so the fallback is used.
    EXPECT_EQ(ResourceStore::defaultRoot("/app/assets"), std::filesystem::path("/app/assets"));
    if (old) ::setenv("TRELIX_ASSETS", saved.c_str(), 1); else ::unsetenv("TRELIX_ASSETS");
}
