#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace trelix::sound {

// One voice of an effect: a waveform swept (or stepped through notes) under an envelope.
struct ToneLayer {
    enum class Wave { Sine, Square, Triangle, Saw, Noise };
    Wave wave = Wave::Sine;
    double at = 0.0;           // seconds into the effect
    double duration = 0.1;
    double freqFrom = 440.0;   // Hz; an exponential sweep to freqTo
    double freqTo = 440.0;
    std::vector<double> notes; // Hz, equal steps over the duration (replaces the sweep)
    double attack = 0.005;     // seconds to full volume
    double release = 0.05;     // seconds of fade at the end
    double decay = 0.0;        // exponential fall per second while sounding
    double volume = 0.5;
    double vibratoRate = 0.0;  // Hz
    double vibratoDepth = 0.0; // fraction of the frequency
};

struct EffectSpec {
    int id = 0;
    std::string name;          // file name without extension
    std::vector<ToneLayer> layers;
};

// A looping tune: bars of chords (a bass root and a soft triad pad) under a melody.
struct MusicSpec {
    std::string name;
    double tempo = 110.0;       // beats a minute, four beats a bar
    double volume = 0.5;
    struct Bar {
        int root = 48;          // MIDI note of the chord's root
        bool minor = false;
    };
    std::vector<Bar> bars;
    struct Note {
        int pitch = 0;          // MIDI note; 0 for a rest
        double beats = 1.0;
    };
    std::vector<Note> melody;   // repeated to fill the loop
};

struct SoundSpec {
    int sampleRate = 22050;
    std::vector<EffectSpec> effects;
    MusicSpec music;
};

// Reads content/sounds/sounds.json. Throws std::runtime_error naming the field at fault.
SoundSpec parseSoundSpec(const nlohmann::json& doc);

}  // namespace trelix::sound
