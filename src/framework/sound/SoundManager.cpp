/*
 * Builds a table of sound paths indexed by effect id, loads it into the audio device at creation,
 * and plays effects while limiting how soon one id can repeat. PlaySFX puts an id in the held set
 * and adds a timer for it; each update steps the timers, which take their ids out again. The
 * manager is found or made on demand through one shared slot. Without a device the tables,
 * switches and holds still work, but nothing is heard.
 */
#include "framework/sound/SoundManager.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioDevice.h"
#include "engine/base/Log.h"
#include "engine/ProcessSingleton.h"

namespace Net::Orvane::Halcyx {

namespace {

engine::SceneSingleton<SoundManager> g_instance;
SoundManager::TemplateMaker g_maker;

// Turns the effect list into a table where the position is the id. Ids 0 and 3 alone give four
// entries, with 1 and 2 left empty to mean no sound. When an id repeats, the first non-empty path
// stays.
std::vector<std::string> pathsById(const std::vector<SoundEffectEntry>& effects) {
    std::vector<std::string> paths;
    for (const auto& e : effects) {
        // Tested before the cast to size_t, where a negative id would become a huge index for the
        // resize.
        if (e.id < 0 || e.id > SoundEffectEntry::kMaxId) {
            engine::Log::error("SoundManager: effect id " + std::to_string(e.id) + " is outside 0 to " +
                               std::to_string(SoundEffectEntry::kMaxId) + "; \"" + e.path + "\" skipped");
            continue;
        }
        auto index = static_cast<std::size_t>(e.id);
        if (index >= paths.size()) paths.resize(index + 1);
        if (!paths[index].empty()) {
            engine::Log::warning("SoundManager: effect id " + std::to_string(e.id) +
                                 " given twice; \"" + e.path + "\" skipped");
            continue;
        }
        paths[index] = e.path;
    }
    return paths;
}

}  // namespace

void SoundManager::SetTemplateMaker(TemplateMaker maker) { g_maker = std::move(maker); }

void SoundManager::Initialize() { Instance(); }

bool SoundManager::HasInstance() { return g_instance.has(); }

SoundManager& SoundManager::Instance() {
    if (SoundManager* sm = g_instance.get()) return *sm;
    SoundManager* made = g_maker ? g_maker(kTemplateName) : nullptr;
    if (!made) {
        engine::Log::error("SoundManager: template \"SoundManager\" could not be made; sound is off");
        // The fallback has no device and no effects. It is stored below like a templated manager,
        // so later calls find it instead of trying the template again.
        made = &engine::Engine::get().createObject(kTemplateName).addComponent<SoundManager>();
    }
    made->gameObject().setName(kTemplateName);
    g_instance.set(*made);
    return *made;
}

void SoundManager::ResetForTests() {
    g_instance.reset();
    g_maker = nullptr;
}

// Only fills the tables and settings; the device is first used in onCreate.
SoundManager::SoundManager(engine::AudioDevice* device, const std::vector<SoundEffectEntry>& effects,
                           std::string musicClip)
    : ADR_AudiosPath(pathsById(effects)), device_(device) {
    AudioSourceInst.clip = std::move(musicClip);
}

void SoundManager::onCreate() {
    // Registers a manager that was not made through Instance(); one that is already registered
    // keeps its place.
    if (!g_instance.has()) g_instance.set(*this);
    gameObject().dontDestroyOnLoad();
    LoadEffects();
    AudioSourceInst.loop = true;
    AudioSourceInst.volume = kMusicVolume;
    FXLoopSourceInst.loop = true;
    FXLoopSourceInst.clip.clear();
    if (!device_) return;
    // Volume and mute reach the device before playMusic, so the clip starts with both already
    // applied.
    device_->setMusicVolume(kMusicVolume);
    device_->setMusicMuted(AudioSourceInst.mute);
    if (!AudioSourceInst.clip.empty() && !device_->playMusic(AudioSourceInst.clip, true))
        engine::Log::error("SoundManager: music \"" + AudioSourceInst.clip + "\" could not be played");
}

void SoundManager::LoadEffects() {
    // Same length as the path table, so one id indexes both; 0 stands for a sound that is not
    // loaded.
    ADR_AudiosResID.assign(ADR_AudiosPath.size(), 0);
    if (!device_) return;
    for (std::size_t i = 0; i < ADR_AudiosPath.size(); ++i) {
        if (ADR_AudiosPath[i].empty()) continue;  // an id with no sound
        ADR_AudiosResID[i] = device_->loadSound(ADR_AudiosPath[i]);
        if (ADR_AudiosResID[i] == 0)
            engine::Log::error("SoundManager: sound \"" + ADR_AudiosPath[i] + "\" could not be loaded");
    }
}

void SoundManager::EnableBGM(bool value) {
    AudioSourceInst.mute = !value;
    if (device_) device_->setMusicMuted(!value);
}

void SoundManager::EnableSFX(bool value) {
    if (device_) {
        if (value)
            device_->resumeAllStreams();
        else
            device_->pauseAllStreams();
    }
    FXSourceInst.mute = !value;
    FXLoopSourceInst.mute = !value;
}

void SoundManager::PlaySFX(int aID, float /*volume*/) {
    if (holdingAudioID.contains(aID)) return;
    // The id and its timer are added together, before the early returns below, because only the
    // timer's end takes the id out of the set.
    holdingAudioID.insert(aID);
    holdingAudioDuplicates.push_back(std::make_shared<SoundHoldTimer>(aID, kHoldingPeriod));
    if (FXSourceInst.mute || !device_) return;
    if (aID < 0 || static_cast<std::size_t>(aID) >= ADR_AudiosResID.size()) {
        engine::Log::error("SoundManager.PlaySFX: no sound with id " + std::to_string(aID));
        return;
    }
    engine::EffectPlayback playback;  // full volume both sides, priority 1, no loop, rate 1
    if (device_->playSound(ADR_AudiosResID[static_cast<std::size_t>(aID)], playback) == 0)
        engine::Log::error("SoundManager.PlaySFX: sound id " + std::to_string(aID) + " could not be played");
}

// Unscaled time lets holds run out even when game time is slowed or stopped.
void SoundManager::update() { StepHoldTimers(engine::Time::unscaledDeltaTime()); }

// Ended timers are collected first and erased in a second pass, since erasing inside the first
// range-for would invalidate its iterators. With 0.02 s frames a 0.05 s hold counts 0, 0.02, 0.04,
// 0.06 and is released on its fourth step.
void SoundManager::StepHoldTimers(float unscaledDeltaTime) {
    lazyRemoveUpdateHoldingAudioDuplicates.clear();
    for (const auto& timer : holdingAudioDuplicates)
        if (!timer || !timer->Step(unscaledDeltaTime, holdingAudioID))
            lazyRemoveUpdateHoldingAudioDuplicates.push_back(timer);
    for (const auto& ended : lazyRemoveUpdateHoldingAudioDuplicates) {
        auto it = std::find(holdingAudioDuplicates.begin(), holdingAudioDuplicates.end(), ended);
        if (it != holdingAudioDuplicates.end()) holdingAudioDuplicates.erase(it);
    }
}

void SoundManager::onAppPause(bool paused) {
    // With effects switched off, EnableSFX has already paused the streams; returning here keeps
    // the app's return from resuming them.
    if (FXSourceInst.mute || !device_) return;
    if (paused)
        device_->pauseAllStreams();
    else
        device_->resumeAllStreams();
}

}  // namespace Net::Orvane::Halcyx
