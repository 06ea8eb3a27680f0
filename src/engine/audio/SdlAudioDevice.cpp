/*
 * Plays music and effects through SDL_mixer, with open deciding whether calls reach the mixer or
 * just keep up ids and settings. Paths go through resolve in both cases, so a missing file fails
 * even when silent. Each effect start gets a fresh stream id, and two arrays indexed by channel
 * remember which stream a channel last carried and when it started. They serve stopStream and the
 * choice of a channel to reuse.
 */
#include "engine/audio/SdlAudioDevice.h"

#include <algorithm>
#include <system_error>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/base/Log.h"

namespace engine {

SdlAudioDevice::SdlAudioDevice(std::filesystem::path assetsRoot) : root_(std::move(assetsRoot)) {}

SdlAudioDevice::~SdlAudioDevice() {
    // Playback stops before the music and chunks it reads are freed, and they are freed before the
    // mixer closes. The audio subsystem goes last, and only if this object started it.
    if (opened_) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    if (music_) Mix_FreeMusic(music_);
    for (Mix_Chunk* c : chunks_)
        if (c) Mix_FreeChunk(c);
    if (opened_) Mix_CloseAudio();
    if (startedAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioDevice::open() {
    if (opened_) return true;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::warning(std::string("audio: no sound device (") + SDL_GetError() + "); playing silent");
            return false;
        }
        startedAudio_ = true;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::warning(std::string("audio: no sound device (") + Mix_GetError() + "); playing silent");
        // Undoes the start made above, so a failed open leaves nothing for the destructor and can
        // be tried again.
        if (startedAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        startedAudio_ = false;
        return false;
    }
    // The mixer's default is fewer channels than kEffectStreams, and the per-channel arrays rely
    // on this count.
    Mix_AllocateChannels(kEffectStreams);
    opened_ = true;
    return true;
}

std::filesystem::path SdlAudioDevice::resolve(std::string_view clipPath) const {
    if (clipPath.empty()) return {};
    std::filesystem::path rel(clipPath);
    // Joining an absolute path to root_ would replace the root, and ".." could climb out of it, so
    // both count as not found.
    if (rel.is_absolute() || std::find(rel.begin(), rel.end(), "..") != rel.end()) return {};
    std::error_code ec;
    // The name as written wins, then .wav, then .ogg. The error code overload makes a failed file
    // check count as no match instead of throwing.
    for (const char* ext : {"", ".wav", ".ogg"}) {
        std::filesystem::path p = root_ / (std::string(clipPath) + ext);
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    return {};
}

bool SdlAudioDevice::playMusic(std::string_view clipPath, bool loop) {
    std::filesystem::path file = resolve(clipPath);
    if (file.empty()) {
        Log::error("audio: no music clip \"" + std::string(clipPath) + "\"");
        return false;
    }
    if (!opened_) return true;
    Mix_HaltMusic();
    // The old clip is freed before the new one loads, so an unreadable file leaves no music at
    // all.
    if (music_) Mix_FreeMusic(music_);
    music_ = Mix_LoadMUS(file.c_str());
    if (!music_) {
        Log::error("audio: cannot read music " + file.string() + ": " + Mix_GetError());
        return false;
    }
    applyMusicVolume();
    return Mix_PlayMusic(music_, loop ? -1 : 1) == 0;
}

void SdlAudioDevice::stopMusic() {
    if (opened_) Mix_HaltMusic();
}

void SdlAudioDevice::applyMusicVolume() {
    // Muting sends 0 but keeps musicVolume_, so unmuting restores it. A volume of 0.5 becomes 64
    // of the mixer's 128. Before open the values are just stored, and playMusic applies them.
    if (opened_) Mix_VolumeMusic(musicMuted_ ? 0 : static_cast<int>(std::clamp(musicVolume_, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

void SdlAudioDevice::setMusicVolume(float volume) {
    musicVolume_ = volume;
    applyMusicVolume();
}

void SdlAudioDevice::setMusicMuted(bool muted) {
    musicMuted_ = muted;
    applyMusicVolume();
}

int SdlAudioDevice::loadSound(std::string_view soundPath) {
    std::filesystem::path file = resolve(soundPath);
    if (file.empty()) {
        Log::error("audio: no sound \"" + std::string(soundPath) + "\"");
        return 0;
    }
    Mix_Chunk* chunk = nullptr;
    if (opened_) {
        chunk = Mix_LoadWAV(file.c_str());
        if (!chunk) {
            Log::error("audio: cannot read sound " + file.string() + ": " + Mix_GetError());
            return 0;
        }
    }
    // When silent a null chunk is stored, so ids count up as they would with sound.
    chunks_.push_back(chunk);
    return static_cast<int>(chunks_.size());
}

int SdlAudioDevice::channelOf(int streamId) const {
    for (int c = 0; c < kEffectStreams; ++c)
        if (streamOnChannel_[static_cast<std::size_t>(c)] == streamId) return c;
    return -1;
}

int SdlAudioDevice::playSound(int soundId, const EffectPlayback& playback) {
    if (soundId < 1 || soundId > static_cast<int>(chunks_.size())) return 0;
    int stream = nextStream_++;
    if (!opened_) return stream;
    int channel = -1;
    // Takes the first idle channel. A paused channel still counts as playing and is not taken.
    for (int c = 0; c < kEffectStreams && channel < 0; ++c)
        if (!Mix_Playing(c)) channel = c;
    if (channel < 0) {  // every stream busy: the oldest gives way
        // The start counter only grows, so the smallest entry marks the channel started longest
        // ago.
        channel = static_cast<int>(std::min_element(startedAt_.begin(), startedAt_.end()) - startedAt_.begin());
        Mix_HaltChannel(channel);
    }
    auto vol = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f); };
    // Left and right loudness are carried by the panning, 0.5 becoming 127 of 255, so the channel
    // volume stays at its maximum.
    Mix_SetPanning(channel, vol(playback.leftVolume), vol(playback.rightVolume));
    Mix_Volume(channel, MIX_MAX_VOLUME);
    if (Mix_PlayChannel(channel, chunks_[static_cast<std::size_t>(soundId - 1)], playback.loop ? -1 : 0) < 0) return 0;
    // Overwriting the entry retires the previous stream's id, so a late stopStream for it cannot
    // cut off the new sound.
    streamOnChannel_[static_cast<std::size_t>(channel)] = stream;
    startedAt_[static_cast<std::size_t>(channel)] = ++starts_;
    return stream;
}

void SdlAudioDevice::stopStream(int streamId) {
    int c = channelOf(streamId);
    if (c < 0) return;
    if (opened_) Mix_HaltChannel(c);
    streamOnChannel_[static_cast<std::size_t>(c)] = 0;
}

void SdlAudioDevice::pauseAllStreams() {
    if (opened_) Mix_Pause(-1);
}

void SdlAudioDevice::resumeAllStreams() {
    if (opened_) Mix_Resume(-1);
}

int SdlAudioDevice::playingStreams() const { return opened_ ? Mix_Playing(-1) : 0; }

}  // namespace engine
