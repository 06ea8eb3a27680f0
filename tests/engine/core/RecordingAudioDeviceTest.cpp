/*
 * Drives an audio device that records what it is asked to do. Calls go in through the AudioDevice
 * interface, and the tests read the outcome from the recording type: music state, active streams
 * and the list of calls.
 */
#include <gtest/gtest.h>

#include "engine/audio/RecordingAudioDevice.h"

using engine::AudioDevice;
using engine::EffectPlayback;
using engine::RecordingAudioDevice;
using Op = RecordingAudioDevice::Op;

TEST(RecordingAudioDevice, RecordsMusicCallsAndState) {
    RecordingAudioDevice device;
    AudioDevice& audio = device;
    EXPECT_TRUE(audio.playMusic("Sound/BGM/main", true));
    audio.setMusicVolume(0.4f);
    audio.setMusicMuted(true);
    EXPECT_EQ(device.music().clip, "Sound/BGM/main");
    EXPECT_TRUE(device.music().playing && device.music().loop && device.music().muted);
    EXPECT_EQ(device.music().volume, 0.4f);
    audio.stopMusic();
    EXPECT_FALSE(device.music().playing);
    EXPECT_FALSE(audio.playMusic("", false));
    // Play, volume, mute, stop and the refused play: a failing call is recorded as well, with
    // result 0.
    ASSERT_EQ(device.calls().size(), 5u);
    EXPECT_EQ(device.calls()[1].op, Op::SetMusicVolume);
    EXPECT_EQ(device.calls()[4].result, 0);
}

TEST(RecordingAudioDevice, EffectPoolOfSixteenStreams) {
    RecordingAudioDevice device;
    device.failLoadsOf("Sound/missing");
    AudioDevice& audio = device;
    const int click = audio.loadSound("Sound/click");
    const int hit = audio.loadSound("Sound/hit");
    // Zero means failure, so the ids of loaded sounds start at 1.
    EXPECT_EQ(audio.loadSound("Sound/missing"), 0);
    EXPECT_EQ(click, 1);
    EXPECT_EQ(hit, 2);

    EXPECT_EQ(audio.playSound(99, {}), 0);  // unknown sound id
    std::vector<int> streams;
    // Makes 17 plays for 16 places, so the last one pushes out streams[0] and streams[1] becomes
    // the oldest.
    for (int i = 0; i < AudioDevice::kEffectStreams + 1; ++i) streams.push_back(audio.playSound(i % 2 ? hit : click, {}));
    EXPECT_EQ(device.activeStreams().size(), 16u);
    EXPECT_EQ(device.activeStreams().front(), streams[1]);  // the oldest made room
    audio.stopStream(streams[5]);
    EXPECT_EQ(device.activeStreams().size(), 15u);

    EffectPlayback playback{.leftVolume = 1, .rightVolume = 1, .priority = 1, .loop = false, .rate = 1};
    audio.playSound(click, playback);
    auto plays = device.callsOf(Op::PlaySound);
    // One play of the unknown id, 17 in the loop and the one just made: 1 + 17 + 1 = 19.
    EXPECT_EQ(plays.size(), 19u);
    EXPECT_EQ(plays.back().playback.priority, 1);

    audio.pauseAllStreams();
    EXPECT_TRUE(device.streamsPaused());
    audio.resumeAllStreams();
    EXPECT_FALSE(device.streamsPaused());
}
