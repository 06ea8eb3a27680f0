/*
 * Renders effects and a looping tune into float sample buffers by adding up enveloped tones. Both
 * effect() and music() size a silent buffer, describe each voice as a ToneLayer and let addLayer
 * mix it in, then call limit() once on the finished sum. Effects drop samples past the end of the
 * buffer, while music wraps them round to the start. Noise seeds are fixed or derived from the
 * effect's id, so the same spec gives the same samples on each run.
 */
#include "ToneSynth.h"

#include <algorithm>
#include <cmath>

namespace trelix::sound {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// The triangle runs from -1 at phase 0 through 0 at 0.25 to 1 at 0.5 and back. Noise has no phase,
// so addLayer makes it itself and does not call this for it.
double waveAt(ToneLayer::Wave w, double phase) {  // phase in turns, 0..1
    switch (w) {
        case ToneLayer::Wave::Sine: return std::sin(kTwoPi * phase);
        case ToneLayer::Wave::Square: return phase < 0.5 ? 0.7 : -0.7;
        case ToneLayer::Wave::Triangle: return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
        case ToneLayer::Wave::Saw: return (2.0 * phase - 1.0) * 0.8;
        case ToneLayer::Wave::Noise: return 0.0;
    }
    return 0.0;
}

// A xorshift generator with values between -1 and 1. A state of zero would stay zero for good, so
// addLayer swaps a zero seed for a constant.
struct Noise {
    std::uint32_t s;
    double next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return static_cast<double>(s) / 2147483648.0 - 1.0;
    }
};

}  // namespace

// Note 69 is 440 Hz and 12 semitones double it, so 57 gives 220 Hz.
double ToneSynth::midiToHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// One factor for all samples keeps the balance between voices, where clipping would distort the
// peaks. Quieter buffers are left alone, not raised.
void ToneSynth::limit(std::vector<float>& samples, float ceiling) {
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    if (peak <= ceiling || peak <= 0.0f) return;
    float k = ceiling / peak;
    for (float& s : samples) s *= k;
}

void ToneSynth::addLayer(const ToneLayer& l, std::uint32_t seed, std::vector<float>& out, bool wrap) const {
    const double dt = 1.0 / rate_;
    const auto start = static_cast<long long>(std::llround(l.at * rate_));
    const auto count = static_cast<long long>(std::llround(l.duration * rate_));
    Noise noise{seed ? seed : 0x9E3779B9u};
    double phase = 0.0, held = 0.0, holdLeft = 0.0;
    for (long long i = 0; i < count; ++i) {
        double t = static_cast<double>(i) * dt;
        double f;
        if (!l.notes.empty()) {
            auto step = static_cast<std::size_t>(t / l.duration * static_cast<double>(l.notes.size()));
            // With three notes over 0.3 s, t = 0.15 gives step 1, the second note. The min keeps a
            // rounded-up step inside the list.
            f = l.notes[std::min(step, l.notes.size() - 1)];
        } else {
            // Equal times give equal pitch ratios: from 400 to 1600 Hz, the halfway point is 800
            // Hz.
            f = l.freqFrom * std::pow(l.freqTo / l.freqFrom, t / l.duration);
        }
        if (l.vibratoRate > 0.0) f *= 1.0 + l.vibratoDepth * std::sin(kTwoPi * l.vibratoRate * t);

        double v;
        if (l.wave == ToneLayer::Wave::Noise) {
            // Sample and hold: a lower frequency gives a darker rumble.
            holdLeft -= f * dt;
            // Adding 1 instead of resetting carries the remainder over, so new values come f times
            // a second on average. At 9000 Hz and a rate of 22050 that is one about every 2.45
            // samples.
            if (holdLeft <= 0.0) {
                held = noise.next();
                holdLeft += 1.0;
            }
            v = held;
        } else {
            v = waveAt(l.wave, phase);
            // Phase is summed step by step, not computed as f * t, so a changing frequency bends
            // the wave without jumps.
            phase += f * dt;
            phase -= std::floor(phase);
        }
        double env = 1.0;
        if (l.attack > 0.0 && t < l.attack) env = t / l.attack;
        double left = l.duration - t;
        // The release multiplies the attack, so a layer shorter than both together still fades to
        // near zero.
        if (l.release > 0.0 && left < l.release) env *= std::max(0.0, left / l.release);
        if (l.decay > 0.0) env *= std::exp(-l.decay * t);

        long long at = start + i;
        // Start and count are rounded separately, so a voice that ends with the loop can run a
        // sample over; that sample lands at the loop's start.
        if (wrap) at %= static_cast<long long>(out.size());
        if (at >= 0 && at < static_cast<long long>(out.size()))
            out[static_cast<std::size_t>(at)] += static_cast<float>(v * env * l.volume);
    }
}

std::vector<float> ToneSynth::effect(const EffectSpec& fx) const {
    // The buffer reaches 0.01 s past the last layer's end: one at 0.1 lasting 0.2 gives 0.31 s.
    double length = 0.05;
    for (const auto& l : fx.layers) length = std::max(length, l.at + l.duration + 0.01);
    std::vector<float> out(static_cast<std::size_t>(std::llround(length * rate_)), 0.0f);
    std::uint32_t seed = 0x2545F491u ^ static_cast<std::uint32_t>(fx.id * 7919 + 1);
    // Each layer gets its own seed, so two noise layers do not repeat the same values.
    for (const auto& l : fx.layers) addLayer(l, seed++, out, false);
    limit(out);
    return out;
}

std::vector<float> ToneSynth::music(const MusicSpec& m) const {
    const double beat = 60.0 / m.tempo;
    const double loop = beat * 4.0 * static_cast<double>(m.bars.size());
    std::vector<float> out(static_cast<std::size_t>(std::llround(loop * rate_)), 0.0f);
    std::uint32_t seed = 0xA5A5A5A5u;
    for (std::size_t b = 0; b < m.bars.size(); ++b) {
        const auto& bar = m.bars[b];
        double t0 = static_cast<double>(b) * 4.0 * beat;
        int third = bar.minor ? 3 : 4;
        // Offsets of 12 and up put the pad an octave above the bass: a minor bar on 48 sounds 60,
        // 63 and 67.
        for (int n : {12, 12 + third, 19}) {  // the pad's triad
            ToneLayer pad;
            pad.wave = ToneLayer::Wave::Sine;
            pad.at = t0;
            pad.duration = 4.0 * beat;
            pad.freqFrom = pad.freqTo = midiToHz(bar.root + n);
            pad.attack = 0.4 * beat;
            pad.release = 0.8 * beat;
            pad.volume = 0.08;
            pad.vibratoRate = 4.0;
            pad.vibratoDepth = 0.003;
            addLayer(pad, 0, out, true);
        }
        for (int k = 0; k < 4; k += 2) {  // bass on beats one and three
            ToneLayer bass;
            bass.wave = ToneLayer::Wave::Triangle;
            bass.at = t0 + k * beat;
            bass.duration = 1.8 * beat;
            bass.freqFrom = bass.freqTo = midiToHz(bar.root);
            bass.attack = 0.01;
            bass.release = 0.3 * beat;
            bass.decay = 1.5;
            bass.volume = 0.3;
            addLayer(bass, 0, out, true);
        }
        for (int k = 0; k < 4; ++k) {  // a soft tick on the off-beats
            ToneLayer hat;
            hat.wave = ToneLayer::Wave::Noise;
            hat.at = t0 + (k + 0.5) * beat;
            hat.duration = 0.05;
            hat.freqFrom = hat.freqTo = 9000.0;
            hat.attack = 0.001;
            hat.release = 0.04;
            hat.volume = 0.05;
            addLayer(hat, seed++, out, true);
        }
    }
    if (!m.melody.empty()) {
        double t = 0.0;
        // The small margin stops rounding in t from adding a sliver of a note at the end.
        for (std::size_t i = 0; t < loop - 1e-9; i = (i + 1) % m.melody.size()) {
            const auto& n = m.melody[i];
            // The last note is cut to fit, so the melody starts from its first note on each pass
            // of the loop.
            double len = std::min(n.beats * beat, loop - t);
            if (n.pitch > 0) {
                ToneLayer lead;
                lead.wave = ToneLayer::Wave::Triangle;
                lead.at = t;
                // Sounding for nine tenths of its length leaves a gap that separates repeated
                // pitches.
                lead.duration = len * 0.9;
                lead.freqFrom = lead.freqTo = midiToHz(n.pitch);
                lead.attack = 0.01;
                lead.release = std::min(0.12, len * 0.4);
                lead.decay = 0.8;
                lead.volume = 0.22;
                lead.vibratoRate = 5.0;
                lead.vibratoDepth = 0.004;
                addLayer(lead, 0, out, true);
            }
            // Rests move the time on as well; only the sound is skipped.
            t += len;
        }
    }
    // A volume of 0.5 keeps the mix as built and 1 doubles it. Limiting comes after, so it holds
    // whatever the volume.
    for (float& s : out) s *= static_cast<float>(m.volume) * 2.0f;
    limit(out);
    return out;
}

}  // namespace trelix::sound
