#pragma once

#include <string_view>

namespace engine {

// How one effect is started on the effect pool.
struct EffectPlayback {
    float leftVolume = 1.0f;
    float rightVolume = 1.0f;
    int priority = 1;
    bool loop = false;
    float rate = 1.0f;
};

// Sound output: one music source and a pool of effect streams. Clips and sounds are
// named by resource path (see ResourceStore). Ids and stream ids are positive; 0 means
// the call failed.
class AudioDevice {
public:
    static constexpr int kEffectStreams = 16;

    virtual ~AudioDevice() = default;

    // Music: one source; a new clip replaces the current one.
    virtual bool playMusic(std::string_view clipPath, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void setMusicVolume(float volume) = 0;
    virtual void setMusicMuted(bool muted) = 0;

    // Effects: load once, then play by id on one of kEffectStreams streams.
    virtual int loadSound(std::string_view soundPath) = 0;
    virtual int playSound(int soundId, const EffectPlayback& playback) = 0;
    virtual void stopStream(int streamId) = 0;
    virtual void pauseAllStreams() = 0;
    virtual void resumeAllStreams() = 0;
};

}  // namespace engine
