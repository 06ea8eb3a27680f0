#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioDevice.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

// Sound through SDL2_mixer: one music stream and kEffectStreams effect channels. Clips are
// resource paths under the assets folder ("Sounds/ui_click" finds Sounds/ui_click.wav or
// .ogg). When no audio device can be opened the device runs silent: loads and plays still
// succeed and hand out ids, so the game behaves the same, and one warning says why.
class SdlAudioDevice final : public AudioDevice {
public:
    explicit SdlAudioDevice(std::filesystem::path assetsRoot);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // Opens the output; false (silent from then on) when there is none.
    bool open();
    bool silent() const { return !opened_; }

    bool playMusic(std::string_view clipPath, bool loop) override;
    void stopMusic() override;
    void setMusicVolume(float volume) override;
    void setMusicMuted(bool muted) override;

    int loadSound(std::string_view soundPath) override;
    int playSound(int soundId, const EffectPlayback& playback) override;
    void stopStream(int streamId) override;
    void pauseAllStreams() override;
    void resumeAllStreams() override;

    // The file a clip path names, or empty when there is none.
    std::filesystem::path resolve(std::string_view clipPath) const;
    // Streams playing now (tests).
    int playingStreams() const;

private:
    void applyMusicVolume();
    int channelOf(int streamId) const;

    std::filesystem::path root_;
    bool opened_ = false;
    bool startedAudio_ = false;
    std::vector<Mix_Chunk*> chunks_;        // sound id n is chunks_[n - 1] (null when silent)
    std::array<int, kEffectStreams> streamOnChannel_{};
    std::array<long long, kEffectStreams> startedAt_{};
    long long starts_ = 0;
    int nextStream_ = 1;
    Mix_Music* music_ = nullptr;
    float musicVolume_ = 1.0f;
    bool musicMuted_ = false;
};

}  // namespace engine
