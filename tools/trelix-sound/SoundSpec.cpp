/*
 * Checks a parsed JSON sound list and copies it into plain structs, stopping at the first fault
 * with an exception. parseSoundSpec walks the document and hands each effect's layers to
 * parseLayer and the tune to parseMusic; both read optional numbers through number() and report
 * faults through bad(). A where text travels down the calls so that a message names the effect or
 * section at fault. The limits kept here matter to the synthesis, which divides by durations,
 * tempo and frequencies without checking them again.
 */
#include "SoundSpec.h"

#include <cmath>
#include <set>
#include <stdexcept>

namespace trelix::sound {
namespace {

// Being noreturn, it lets callers go on as if the check had passed, and lets waveOf end without a
// return value.
[[noreturn]] void bad(const std::string& where, const std::string& what) {
    throw std::runtime_error(where + ": " + what);
}

// Only a missing key gives the default. A key that is present but null or text is a fault, so a
// mistyped value is not silently replaced.
double number(const nlohmann::json& j, const char* key, double def, const std::string& where) {
    if (!j.contains(key)) return def;
    if (!j[key].is_number() || !std::isfinite(j[key].get<double>())) bad(where, std::string("\"") + key + "\" is not a number");
    return j[key].get<double>();
}

ToneLayer::Wave waveOf(const std::string& name, const std::string& where) {
    if (name == "sine") return ToneLayer::Wave::Sine;
    if (name == "square") return ToneLayer::Wave::Square;
    if (name == "triangle") return ToneLayer::Wave::Triangle;
    if (name == "saw") return ToneLayer::Wave::Saw;
    if (name == "noise") return ToneLayer::Wave::Noise;
    bad(where, "unknown wave \"" + name + "\"");
}

ToneLayer parseLayer(const nlohmann::json& j, const std::string& where) {
    if (!j.is_object()) bad(where, "a layer is not an object");
    ToneLayer l;
    if (j.contains("wave")) {
        if (!j["wave"].is_string()) bad(where, "\"wave\" is not a text");
        l.wave = waveOf(j["wave"].get<std::string>(), where);
    }
    l.at = number(j, "at", 0.0, where);
    l.duration = number(j, "duration", 0.1, where);
    // The synthesis divides the time by the duration to place a sweep or a note step, so zero must
    // not pass. The upper bound limits how many samples one layer can ask for.
    if (l.duration <= 0.0 || l.duration > 30.0) bad(where, "\"duration\" must be in (0, 30] seconds");
    if (j.contains("freq")) {
        const auto& f = j["freq"];
        if (f.is_number()) {
            // A single number makes both ends equal, which gives a steady pitch.
            l.freqFrom = l.freqTo = f.get<double>();
        } else if (f.is_array() && f.size() == 2 && f[0].is_number() && f[1].is_number()) {
            l.freqFrom = f[0].get<double>();
            l.freqTo = f[1].get<double>();
        } else {
            bad(where, "\"freq\" is not a number or [from, to]");
        }
    }
    if (j.contains("notes")) {
        if (!j["notes"].is_array() || j["notes"].empty()) bad(where, "\"notes\" is not a list of frequencies");
        for (const auto& n : j["notes"]) {
            if (!n.is_number() || n.get<double>() <= 0.0) bad(where, "a note is not a positive frequency");
            l.notes.push_back(n.get<double>());
        }
    }
    // The sweep is a power of freqTo / freqFrom, so both ends must be above zero. This runs for
    // layers with notes too; without a "freq" the defaults of 440 pass.
    if (l.freqFrom <= 0.0 || l.freqTo <= 0.0) bad(where, "frequencies must be positive");
    l.attack = number(j, "attack", l.attack, where);
    l.release = number(j, "release", l.release, where);
    l.decay = number(j, "decay", l.decay, where);
    l.volume = number(j, "volume", l.volume, where);
    l.vibratoRate = number(j, "vibratoRate", 0.0, where);
    l.vibratoDepth = number(j, "vibratoDepth", 0.0, where);
    if (l.at < 0.0 || l.attack < 0.0 || l.release < 0.0 || l.decay < 0.0 || l.volume < 0.0 || l.volume > 1.0)
        bad(where, "times, decay and volume must not be negative (volume at most 1)");
    return l;
}

MusicSpec parseMusic(const nlohmann::json& j) {
    const std::string where = "music";
    if (!j.is_object()) bad(where, "not an object");
    MusicSpec m;
    if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
        bad(where, "\"name\" is missing");
    m.name = j["name"].get<std::string>();
    m.tempo = number(j, "tempo", m.tempo, where);
    m.volume = number(j, "volume", m.volume, where);
    // The tempo becomes 60 / tempo seconds a beat: 30 gives 2 seconds, 300 gives 0.2.
    if (m.tempo < 30.0 || m.tempo > 300.0) bad(where, "\"tempo\" must be 30 to 300 beats a minute");
    // At least one bar is needed because the bars alone set the loop's length, and the mixing
    // takes sample positions modulo that length.
    if (!j.contains("bars") || !j["bars"].is_array() || j["bars"].empty()) bad(where, "\"bars\" is missing");
    for (const auto& b : j["bars"]) {
        if (!b.is_array() || b.size() != 2 || !b[0].is_number_integer() || !b[1].is_string())
            bad(where, "a bar is not [root, \"major\" | \"minor\"]");
        m.bars.push_back({b[0].get<int>(), b[1].get<std::string>() == "minor"});
    }
    if (j.contains("melody")) {
        if (!j["melody"].is_array()) bad(where, "\"melody\" is not a list");
        for (const auto& n : j["melody"]) {
            // Beats must be above zero, since the melody is repeated until its note lengths fill
            // the loop and a zero length would never get there. The pitch may be 0, which is a
            // rest.
            if (!n.is_array() || n.size() != 2 || !n[0].is_number_integer() || !n[1].is_number() || n[1].get<double>() <= 0.0)
                bad(where, "a melody note is not [pitch, beats]");
            m.melody.push_back({n[0].get<int>(), n[1].get<double>()});
        }
    }
    return m;
}

}  // namespace

SoundSpec parseSoundSpec(const nlohmann::json& doc) {
    if (!doc.is_object()) bad("sounds", "the document is not an object");
    SoundSpec s;
    s.sampleRate = static_cast<int>(number(doc, "sampleRate", s.sampleRate, "sounds"));
    if (s.sampleRate < 8000 || s.sampleRate > 96000) bad("sounds", "\"sampleRate\" must be 8000 to 96000");
    if (!doc.contains("effects") || !doc["effects"].is_array()) bad("sounds", "\"effects\" is missing");
    std::set<int> ids;
    std::set<std::string> names;
    for (const auto& e : doc["effects"]) {
        if (!e.is_object() || !e.contains("id") || !e["id"].is_number_integer() || !e.contains("name") ||
            !e["name"].is_string())
            bad("sounds", "an effect needs an integer \"id\" and a \"name\"");
        EffectSpec fx;
        fx.id = e["id"].get<int>();
        fx.name = e["name"].get<std::string>();
        // Built before the checks below so that their messages can already name the effect.
        std::string where = "effect " + std::to_string(fx.id) + " \"" + fx.name + "\"";
        // insert().second is false when the id is already in the set, so one call both records it
        // and finds a duplicate.
        if (fx.id < 0 || !ids.insert(fx.id).second) bad(where, "the id is negative or used twice");
        // The name becomes a file name in the output folder. Separators and dots are refused to
        // keep it a bare name there, and a repeated name would overwrite the earlier WAV.
        if (fx.name.empty() || fx.name.find_first_of("/\\.") != std::string::npos || !names.insert(fx.name).second)
            bad(where, "the name is empty, holds a path or is used twice");
        // Layers are optional; an effect without them is rendered as a short silence.
        if (e.contains("layers")) {
            if (!e["layers"].is_array()) bad(where, "\"layers\" is not a list");
            for (const auto& l : e["layers"]) fx.layers.push_back(parseLayer(l, where));
        }
        s.effects.push_back(std::move(fx));
    }
    if (!doc.contains("music")) bad("sounds", "\"music\" is missing");
    s.music = parseMusic(doc["music"]);
    // The music's WAV goes into the same folder as the effects, so a shared name would replace
    // that effect's file.
    if (names.count(s.music.name)) bad("music", "its name is an effect's name");
    return s;
}

}  // namespace trelix::sound
