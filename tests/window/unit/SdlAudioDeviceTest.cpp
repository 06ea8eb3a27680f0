/*
 * Drives the SDL audio device through loading, effect playback, replacing of old streams and
 * music, with no need for sound hardware. The fixture writes two one-second tones into a temporary
 * folder, and each test picks the SDL driver through the environment before it opens the device:
 * one that works and one that does not exist. Captured log entries turn the device's complaints
 * into counts that can be checked.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "WavWriter.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/base/Log.h"
#include "support/TempFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class SdlAudioDeviceTest : public ::testing::Test {
protected:
    trelix::test::TempFolder folder{"trelix-audio"};
    fs::path root = folder.path();
    void SetUp() override {
        fs::create_directories(root / "Sounds");
        std::vector<float> tone(22050, 0.0f);  // one second, long enough to still be playing
        // A square wave that changes sign after 25 samples: 50 samples a period at 22050 Hz is a
        // 441 Hz tone.
        for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = (i / 25) % 2 ? 0.2f : -0.2f;
        ASSERT_TRUE(trelix::sound::WavWriter::write(root / "Sounds/beep.wav", tone, 22050));
        ASSERT_TRUE(trelix::sound::WavWriter::write(root / "Sounds/loop.wav", tone, 22050));
    }
    void TearDown() override {
        // The environment belongs to the whole process, so a driver chosen here would otherwise
        // leak into later tests.
        unsetenv("SDL_AUDIODRIVER");
    }
};

TEST_F(SdlAudioDeviceTest, PlaysEffectsOnSixteenStreams) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlAudioDevice dev(root);
    ASSERT_TRUE(dev.open());
    LogCapture log;
    // A failed load returns 0 and logs one error; a path that climbs out of the root is refused
    // like a missing file.
    EXPECT_EQ(dev.loadSound("Sounds/missing"), 0);
    EXPECT_EQ(dev.loadSound("../escape"), 0);
    EXPECT_EQ(log.errors().size(), 2u);
    int id = dev.loadSound("Sounds/beep");  // the extension is found
    // Ids start at 1, and the two failed loads used none up.
    ASSERT_EQ(id, 1);
    EXPECT_EQ(dev.playSound(99, {}), 0);

    std::vector<int> streams;
    // Four plays more than the pool holds, so the first four streams lose their channels and their
    // ids go stale.
    for (int i = 0; i < AudioDevice::kEffectStreams + 4; ++i) {
        int s = dev.playSound(id, {});
        ASSERT_GT(s, 0) << i;
        streams.push_back(s);
    }
    // A full pool gives the oldest streams' channels to the newest.
    EXPECT_EQ(dev.playingStreams(), AudioDevice::kEffectStreams);
    dev.stopStream(streams.front());  // already replaced: nothing happens
    EXPECT_EQ(dev.playingStreams(), AudioDevice::kEffectStreams);
    dev.stopStream(streams.back());
    EXPECT_EQ(dev.playingStreams(), AudioDevice::kEffectStreams - 1);
    dev.pauseAllStreams();
    dev.resumeAllStreams();

    EXPECT_TRUE(dev.playMusic("Sounds/loop", true));
    EXPECT_FALSE(dev.playMusic("Sounds/none", true));
    dev.setMusicMuted(true);
    dev.setMusicVolume(0.4f);
    dev.stopMusic();
}

TEST_F(SdlAudioDeviceTest, WithoutAnOutputItPlaysSilentAndSaysSoOnce) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture log;
    SdlAudioDevice dev(root);
    EXPECT_FALSE(dev.open());
    EXPECT_TRUE(dev.silent());
    int id = dev.loadSound("Sounds/beep");
    EXPECT_EQ(id, 1);
    EXPECT_GT(dev.playSound(id, {}), 0);
    EXPECT_GT(dev.playSound(id, {}), 0);
    EXPECT_TRUE(dev.playMusic("Sounds/loop", true));
    dev.pauseAllStreams();
    // Opening, loading, two effects, music and a pause together may leave one warning; each
    // comparison adds 0 or 1.
    int warnings = 0;
    for (auto& e : log.entries()) warnings += e.level == LogLevel::Warning;
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(log.errors().empty());
}

}  // namespace
