/*
 * Checks the SDL backend when no window can be opened, and its style loading, which needs no
 * window. A failed open must report one error and leave the engine able to step. The tests change
 * process-wide environment variables before open() and clear or restore them afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/Engine.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/base/Log.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

TEST(SdlBackendTest, WithoutADisplayOpenFailsAndFramesStillRun) {
    setenv("SDL_VIDEODRIVER", "no-such-display", 1);
    Engine engine;
    engine.makeCurrent();
    LogCapture log;
    {
        SdlBackend backend;
        EXPECT_FALSE(backend.open(engine));
        EXPECT_FALSE(backend.isOpen());
        ASSERT_EQ(log.errors().size(), 1u);
        EXPECT_NE(log.errors()[0].find("window: no display"), std::string::npos);
        engine.setBackend(&backend);
        engine.step(1.0f / 70.0f);  // input and drawing are skipped, nothing breaks
        EXPECT_FALSE(backend.quitRequested());
        EXPECT_FALSE(backend.saveScreenshot("/tmp/never.png"));
        // The engine was given the address of a local, so it is detached before the block ends and
        // destroys the backend.
        engine.setBackend(nullptr);
    }
    unsetenv("SDL_VIDEODRIVER");
}

TEST(SdlBackendTest, WithNoDisplaySetTheDriverThatDrawsNowhereIsNoWindow) {
    const char* keys[] = {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"};
    std::string saved[3];
    bool had[3];
    // The value is copied because the pointer from getenv may not outlive the unsetenv. The had
    // flag keeps a variable that was set but empty apart from one that was not set.
    for (int i = 0; i < 3; ++i) {
        const char* v = std::getenv(keys[i]);
        had[i] = v != nullptr;
        if (v) saved[i] = v;
        unsetenv(keys[i]);
    }
    Engine engine;
    engine.makeCurrent();
    LogCapture log;
    {
        SdlBackend backend;
        EXPECT_FALSE(backend.open(engine)) << "so the game falls back to headless";
        ASSERT_EQ(log.errors().size(), 1u);
        EXPECT_NE(log.errors()[0].find("window: no display"), std::string::npos) << log.errors()[0];
    }
    // Variables that were absent at the start stay absent, instead of coming back as empty
    // strings.
    for (int i = 0; i < 3; ++i)
        if (had[i]) setenv(keys[i], saved[i].c_str(), 1);
}

TEST(SdlBackendTest, StylesAndMaterialsLoadBeforeTheWindowOpens) {
    SdlBackend backend;
    LogCapture log;
    const trelix::test::TempFolder folder("trelix-styles");
    const std::string file = (folder / "styles.json").string();
    trelix::test::TempFolder::writeFile(file, R"({"styles": {"ball": {"shape": "circle"}},
                       "textMaterials": {"Glow": {"shadow": [1, -1]}}})");
    EXPECT_TRUE(backend.loadStyles(file));
    EXPECT_NE(backend.styles().find("ball"), nullptr);
    EXPECT_TRUE(backend.materials().find("Glow").hasShadow());
    EXPECT_FALSE(backend.loadStyles("/nonexistent/styles.json"));
    // The missing file accounts for the one error, so the good table above must load without
    // logging any.
    EXPECT_EQ(log.errors().size(), 1u);
}

}  // namespace
