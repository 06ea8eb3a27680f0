#pragma once

namespace Trelix6 {

// Sound and ad queries of play.
class IPlayServices {
public:
    IPlayServices() = default;
    // A copy names no switch (the one named is a member of the original): its PlaySFX decides.
    IPlayServices(const IPlayServices&) {}
    IPlayServices& operator=(const IPlayServices&) { return *this; }
    virtual ~IPlayServices() = default;
    virtual void PlaySFX(int id) = 0;
    // The first rewarded-ad slot has an ad ready.
    virtual bool IsRewardedAdShowable() const = 0;

    // False where PlaySFX would do nothing now: a brick's hit, many a frame, then skips the call.
    bool HearsSFX() const { return *soundSwitch_; }

protected:
    // Services that drop every sound while `*on` is false name that switch here; it is read
    // at each sound, so it may change at any time.
    void SetSoundSwitch(const bool* on) { soundSwitch_ = on ? on : &kAlwaysOn; }

private:
    static constexpr bool kAlwaysOn = true;
    const bool* soundSwitch_ = &kAlwaysOn;
};

}  // namespace Trelix6
