#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/Behaviour.h"
#include "framework/sound/SoundEffectEntry.h"
#include "framework/sound/SoundHoldTimer.h"
#include "framework/sound/SoundSource.h"

namespace engine {
class AudioDevice;
}

namespace Net::Orvane::Halcyx {

// The one owner of all sound, kept across scene loads: a looping music source and the
// sound effects, which play on the device's pool of 16 effect streams by small integer
// ids. One id is not started again within kHoldingPeriod of real time. The two player
// switches mute music and effects; effect streams pause while the app is in the background.
class SoundManager : public engine::Behaviour {
public:
    static constexpr float kHoldingPeriod = 0.05f;
    static constexpr float kMusicVolume = 0.4f;
    static constexpr const char* kTemplateName = "SoundManager";

    // Makes the manager from its template (the app instantiates "SoundManager" and returns
    // the manager on it); null when that fails.
    using TemplateMaker = std::function<SoundManager*(const std::string& templateName)>;
    static void SetTemplateMaker(TemplateMaker maker);
    // Creates the manager when there is none.
    static void Initialize();
    // The manager, made from the template on first use; without a template, or when it
    // fails, a silent manager on a new object (and a logged error).
    static SoundManager& Instance();
    static bool HasInstance();
    // Tests: forget the manager and the template maker.
    static void ResetForTests();

    SoundManager() = default;
    // `effects` fills ADR_AudiosPath by id; `musicClip` starts looping at creation.
    SoundManager(engine::AudioDevice* device, const std::vector<SoundEffectEntry>& effects,
                 std::string musicClip = {});

    // Music muted = not value.
    void EnableBGM(bool value);
    // True when the effect source is not muted.
    bool EnableSFX() const { return !FXSourceInst.mute; }
    // Off pauses every effect stream, on resumes them; both effect sources follow.
    void EnableSFX(bool value);

    // Starts effect `aID` at full volume (`volume` is not applied), unless the same id was
    // started within kHoldingPeriod. The id is held also when effects are muted or the
    // id is unknown (an error is logged then and nothing plays).
    void PlaySFX(int aID, float volume);

    engine::AudioDevice* Device() const { return device_; }

    SoundSource AudioSourceInst;   // music
    SoundSource FXSourceInst;      // effects; its mute flag is the effects switch
    SoundSource FXLoopSourceInst;  // looping effects; muted with FXSourceInst, plays nothing
    std::vector<std::string> ADR_AudiosPath;     // by effect id
    std::vector<std::int32_t> ADR_AudiosResID;   // the device's sound id for each path
    std::unordered_set<int> holdingAudioID;
    std::vector<std::shared_ptr<SoundHoldTimer>> holdingAudioDuplicates;
    std::vector<std::shared_ptr<SoundHoldTimer>> lazyRemoveUpdateHoldingAudioDuplicates;

    void onCreate() override;
    void update() override;
    void onAppPause(bool paused) override;

private:
    void LoadEffects();
    void StepHoldTimers(float unscaledDeltaTime);

    engine::AudioDevice* device_ = nullptr;
};

}  // namespace Net::Orvane::Halcyx
