/*
 * Turns a JSON sound list into WAV files and a manifest, in stages that each stop the build with a
 * message in error. The list is parsed and checked in full before the folder is made; then each
 * sound is rendered in memory and written in turn. The manifest goes last, so a WAV that cannot be
 * written ends the run before the manifest is touched.
 */
#include "SoundBuild.h"

#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "SoundSpec.h"
#include "ToneSynth.h"
#include "WavWriter.h"

namespace trelix::sound {

bool buildSounds(const std::filesystem::path& specFile, const std::filesystem::path& assetsDir, std::string& error) {
    std::ifstream in(specFile, std::ios::binary);
    if (!in) {
        error = specFile.string() + ": cannot be read";
        return false;
    }
    // With exceptions turned off, a syntax error comes back as a discarded value, tested next.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded()) {
        error = specFile.string() + ": not valid JSON";
        return false;
    }
    SoundSpec spec;
    // Catching std::exception covers the JSON library's own errors as well as those parseSoundSpec
    // throws.
    try {
        spec = parseSoundSpec(doc);
    } catch (const std::exception& e) {
        error = specFile.string() + ": " + e.what();
        return false;
    }

    const std::filesystem::path dir = assetsDir / "Sounds";
    // With an error code passed in, a folder that already exists counts as success.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        error = dir.string() + ": " + ec.message();
        return false;
    }
    ToneSynth synth(spec.sampleRate);
    nlohmann::json manifest = {{"effects", nlohmann::json::array()}};
    for (const auto& fx : spec.effects) {
        if (!WavWriter::write(dir / (fx.name + ".wav"), synth.effect(fx), spec.sampleRate)) {
            error = (dir / (fx.name + ".wav")).string() + ": cannot be written";
            return false;
        }
        manifest["effects"].push_back({{"id", fx.id}, {"path", "Sounds/" + fx.name}});
    }
    if (!WavWriter::write(dir / (spec.music.name + ".wav"), synth.music(spec.music), spec.sampleRate)) {
        error = (dir / (spec.music.name + ".wav")).string() + ": cannot be written";
        return false;
    }
    manifest["music"] = "Sounds/" + spec.music.name;
    std::ofstream out(dir / "manifest.json", std::ios::binary | std::ios::trunc);
    out << manifest.dump(2) << "\n";
    if (!out) {
        error = (dir / "manifest.json").string() + ": cannot be written";
        return false;
    }
    return true;
}

}  // namespace trelix::sound
