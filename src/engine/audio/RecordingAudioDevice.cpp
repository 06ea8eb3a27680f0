/*
 * Stands in for sound output by updating a small model of music, loaded sounds and running
 * streams, then appending a record of the call with its result. Failed calls are recorded too.
 * Nothing finishes by itself here: a stream leaves the active list when it is stopped or pushed
 * out by a newer one.
 */
#include "engine/audio/RecordingAudioDevice.h"

#include <algorithm>

namespace engine {

bool RecordingAudioDevice::playMusic(std::string_view clipPath, bool loop) {
    bool ok = !clipPath.empty();
    // An empty path fails and leaves the current music as it was.
    if (ok) {
        music_.clip = std::string(clipPath);
        music_.playing = true;
        music_.loop = loop;
    }
    calls_.push_back({.op = Op::PlayMusic, .path = std::string(clipPath), .result = ok ? 1 : 0,
                      .flag = loop});
    return ok;
}

void RecordingAudioDevice::stopMusic() {
    // The clip and loop flag stay, so the last music can still be read after a stop.
    music_.playing = false;
    calls_.push_back({.op = Op::StopMusic});
}

void RecordingAudioDevice::setMusicVolume(float volume) {
    music_.volume = volume;
    calls_.push_back({.op = Op::SetMusicVolume, .value = volume});
}

void RecordingAudioDevice::setMusicMuted(bool muted) {
    music_.muted = muted;
    calls_.push_back({.op = Op::SetMusicMuted, .flag = muted});
}

int RecordingAudioDevice::loadSound(std::string_view soundPath) {
    bool fails = soundPath.empty() ||
                 std::find(failingPaths_.begin(), failingPaths_.end(), soundPath) != failingPaths_.end();
    int id = 0;
    // A failed load uses up no id. Loading the same path twice gives two ids.
    if (!fails) {
        sounds_.emplace_back(soundPath);
        id = static_cast<int>(sounds_.size());
    }
    calls_.push_back({.op = Op::LoadSound, .path = std::string(soundPath), .result = id});
    return id;
}

int RecordingAudioDevice::playSound(int soundId, const EffectPlayback& playback) {
    int stream = 0;
    if (soundId >= 1 && soundId <= static_cast<int>(sounds_.size())) {
        // With 16 streams active, the 17th start drops the front one, which is the oldest because
        // new streams join at the back.
        if (static_cast<int>(active_.size()) == kEffectStreams) active_.pop_front();
        stream = nextStream_++;
        active_.push_back(stream);
    }
    calls_.push_back({.op = Op::PlaySound, .id = soundId, .result = stream, .playback = playback});
    return stream;
}

void RecordingAudioDevice::stopStream(int streamId) {
    auto it = std::find(active_.begin(), active_.end(), streamId);
    if (it != active_.end()) active_.erase(it);
    calls_.push_back({.op = Op::StopStream, .id = streamId});
}

void RecordingAudioDevice::pauseAllStreams() {
    // Only the flag changes; paused streams stay in the active list.
    paused_ = true;
    calls_.push_back({.op = Op::PauseAll});
}

void RecordingAudioDevice::resumeAllStreams() {
    paused_ = false;
    calls_.push_back({.op = Op::ResumeAll});
}

std::vector<RecordingAudioDevice::Call> RecordingAudioDevice::callsOf(Op op) const {
    std::vector<Call> out;
    for (const auto& c : calls_)
        if (c.op == op) out.push_back(c);
    return out;
}

}  // namespace engine
