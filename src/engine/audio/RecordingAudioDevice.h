#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

// Headless sound output: plays nothing, records every call and keeps the state a real
// device would have, so tests can assert what was heard.
class RecordingAudioDevice final : public AudioDevice {
public:
    enum class Op {
        PlayMusic, StopMusic, SetMusicVolume, SetMusicMuted,
        LoadSound, PlaySound, StopStream, PauseAll, ResumeAll,
    };

    struct Call {
        Op op = Op::PlayMusic;
        std::string path{};  // PlayMusic, LoadSound
        int id = 0;        // sound id (PlaySound) or stream id (StopStream)
        int result = 0;    // what the call returned: sound id, stream id, or 1/0 for success
        float value = 0;   // volume
        bool flag = false; // loop (PlayMusic), muted (SetMusicMuted)
        EffectPlayback playback{};
    };

    struct Music {
        std::string clip;
        bool playing = false;
        bool loop = false;
        bool muted = false;
        float volume = 1.0f;
    };

    bool playMusic(std::string_view clipPath, bool loop) override;
    void stopMusic() override;
    void setMusicVolume(float volume) override;
    void setMusicMuted(bool muted) override;

    int loadSound(std::string_view soundPath) override;
    int playSound(int soundId, const EffectPlayback& playback) override;
    void stopStream(int streamId) override;
    void pauseAllStreams() override;
    void resumeAllStreams() override;

    // Loads of these paths fail (a missing file on a real device).
    void failLoadsOf(std::string path) { failingPaths_.push_back(std::move(path)); }

    const std::vector<Call>& calls() const { return calls_; }
    std::vector<Call> callsOf(Op op) const;
    void clearCalls() { calls_.clear(); }
    const Music& music() const { return music_; }
    bool streamsPaused() const { return paused_; }
    // Streams started and not stopped, oldest first; a full pool drops its oldest.
    const std::deque<int>& activeStreams() const { return active_; }
    // Sound paths in load order; sound id n is loadedSounds()[n - 1].
    const std::vector<std::string>& loadedSounds() const { return sounds_; }

private:
    std::vector<Call> calls_;
    std::vector<std::string> failingPaths_;
    std::vector<std::string> sounds_;
    std::deque<int> active_;
    Music music_;
    bool paused_ = false;
    int nextStream_ = 1;
};

}  // namespace engine
