#pragma once

#include <cstdint>
#include <vector>

#include "SoundSpec.h"

namespace trelix::sound {

// Renders effects and the music loop as mono samples in -1..1. Everything is computed
// from the parameters alone (noise included), so a build always writes the same files.
class ToneSynth {
public:
    explicit ToneSynth(int sampleRate) : rate_(sampleRate) {}

    std::vector<float> effect(const EffectSpec& fx) const;
    // Exactly the loop's length; notes that ring past the end wrap to the start, so the
    // loop joins without a click.
    std::vector<float> music(const MusicSpec& m) const;

    static double midiToHz(int note);
    // Scales the samples down when their peak is above `ceiling`.
    static void limit(std::vector<float>& samples, float ceiling = 0.95f);

private:
    void addLayer(const ToneLayer& l, std::uint32_t seed, std::vector<float>& out, bool wrap) const;

    int rate_;
};

}  // namespace trelix::sound
