/*
 * Exercises the sound tool stage by stage: samples encoded as WAV bytes, effects and music
 * synthesised in memory, specs parsed from JSON, and whole builds run from a spec file into an
 * assets folder. The encoder, synthesiser and parser are first called directly on values built in
 * the tests. The build tests then run the whole path inside a temporary folder, and the last test
 * parses the game's own spec, whose path is a compile-time macro.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "SoundBuild.h"
#include "SoundSpec.h"
#include "ToneSynth.h"
#include "WavWriter.h"
#include "support/TempFolder.h"

using namespace trelix::sound;
namespace fs = std::filesystem;

namespace {

// Reads four bytes, lowest first. The top byte is widened to unsigned before its shift, because a
// promoted int shifted by 24 could reach the sign bit. There is no bounds check: b must hold at
// least at + 4 bytes, which the size assertion in the WAV test ensures.
std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

TEST(SoundToolTest, WavFilesArePcmMonoWithTheirLength) {
    std::vector<float> s = {0.0f, 1.0f, -1.0f, 2.0f, NAN};
    auto b = WavWriter::encode(s, 22050);
    // A 44-byte header, then five samples of two bytes. The size field at offset 4 does not count
    // the first eight bytes, hence 36 + 10.
    ASSERT_EQ(b.size(), 44u + 10u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    EXPECT_EQ(le32(b, 4), 36u + 10u);
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(le32(b, 24), 22050u);
    EXPECT_EQ(le32(b, 40), 10u);
    // Joins the low and high byte, then narrows to a signed 16-bit value: bytes 01 80 give 0x8001,
    // which reads as -32767.
    auto sample = [&](int i) { return static_cast<std::int16_t>(b[44 + 2 * i] | (b[45 + 2 * i] << 8)); };
    EXPECT_EQ(sample(1), 32767);
    EXPECT_EQ(sample(2), -32767);
    EXPECT_EQ(sample(3), 32767);  // clipped
    EXPECT_EQ(sample(4), 0);      // not a number: silence
}

// The noise layer is a copy of the sine moved to 0.1 s, so the two overlap from 0.1 to 0.2 s and
// the last one ends at 0.3 s.
EffectSpec beep() {
    EffectSpec fx;
    fx.id = 3;
    fx.name = "beep";
    ToneLayer l;
    l.wave = ToneLayer::Wave::Sine;
    l.duration = 0.2;
    l.freqFrom = l.freqTo = 441.0;
    l.volume = 0.5;
    fx.layers.push_back(l);
    ToneLayer n = l;
    n.wave = ToneLayer::Wave::Noise;
    n.at = 0.1;
    fx.layers.push_back(n);
    return fx;
}

TEST(SoundToolTest, EffectsAreAudibleDeterministicAndEnvelopedToSilence) {
    ToneSynth synth(22050);
    auto a = synth.effect(beep());
    EXPECT_EQ(a, synth.effect(beep()));                 // same parameters, same file
    // The layers end at 0.3 s; the expected length has 0.01 s more.
    EXPECT_EQ(a.size(), static_cast<std::size_t>(std::llround(0.31 * 22050)));
    float peak = 0;
    for (float s : a) peak = std::max(peak, std::fabs(s));
    EXPECT_GT(peak, 0.3f);
    EXPECT_LE(peak, 0.95f + 1e-6f);
    EXPECT_NEAR(a.front(), 0.0f, 1e-3f);               // attack starts from silence
    EXPECT_NEAR(a.back(), 0.0f, 1e-3f);                // release ends in silence

    // An effect without layers must still give samples, all of them zero, rather than an empty
    // buffer.
    EffectSpec blank;
    blank.name = "blank";
    auto b = synth.effect(blank);
    EXPECT_FALSE(b.empty());
    for (float s : b) EXPECT_EQ(s, 0.0f);
}

TEST(SoundToolTest, MusicIsExactlyItsLoopAndJoinsWithoutAJump) {
    MusicSpec m;
    m.name = "bgm";
    m.tempo = 120;
    m.bars = {{48, false}, {45, true}};
    m.melody = {{72, 1.5}, {0, 0.5}, {76, 3}};
    ToneSynth synth(22050);
    auto loop = synth.music(m);
    // Two bars of four beats at 60 / 120 = 0.5 s each make 4 s, or 88200 samples. The melody's
    // lengths add up to only 5, so the bars set the length.
    EXPECT_EQ(loop.size(), static_cast<std::size_t>(2 * 4 * 0.5 * 22050));
    // The last sample runs into the first about as smoothly as neighbours do elsewhere.
    float seam = std::fabs(loop.front() - loop.back());
    // Holds the largest step between neighbouring samples, not an average: the seam may be as
    // steep as the steepest step inside the loop.
    float typical = 0;
    for (std::size_t i = 1; i < loop.size(); ++i) typical = std::max(typical, std::fabs(loop[i] - loop[i - 1]));
    EXPECT_LE(seam, typical);
}

TEST(SoundToolTest, SpecFaultsAreNamed) {
    struct Case {
        const char* name;
        const char* json;
        const char* says;
    };
    const char* music = R"("music": {"name": "bgm", "bars": [[48, "major"]]})";
    const std::string ok = std::string(R"({"effects": [], )") + music + "}";
    // The valid spec has to pass first; otherwise a case below could be rejected for the music
    // block it shares with this one and not for its own fault.
    EXPECT_NO_THROW(parseSoundSpec(nlohmann::json::parse(ok)));
    const Case cases[] = {
        {"no effects", R"({"music": {"name": "m", "bars": [[48, "major"]]}})", "\"effects\""},
        {"twice the same id", R"({"effects": [{"id": 1, "name": "a"}, {"id": 1, "name": "b"}], "music": {"name": "m", "bars": [[48, "major"]]}})", "used twice"},
        {"a path for a name", R"({"effects": [{"id": 1, "name": "../a"}], "music": {"name": "m", "bars": [[48, "major"]]}})", "path"},
        {"unknown wave", R"({"effects": [{"id": 1, "name": "a", "layers": [{"wave": "organ"}]}], "music": {"name": "m", "bars": [[48, "major"]]}})", "organ"},
        {"negative frequency", R"({"effects": [{"id": 1, "name": "a", "layers": [{"freq": [-5, 10]}]}], "music": {"name": "m", "bars": [[48, "major"]]}})", "positive"},
        {"music without bars", R"({"effects": [], "music": {"name": "m", "bars": []}})", "bars"},
        {"music named like an effect", R"({"effects": [{"id": 0, "name": "m"}], "music": {"name": "m", "bars": [[48, "major"]]}})", "effect's name"},
    };
    // Each message must contain the case's text, so a spec refused for a different reason still
    // fails. Only std::runtime_error is caught; the JSON library's own exceptions are not of that
    // type and would escape and fail the test.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            parseSoundSpec(nlohmann::json::parse(c.json));
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

class SoundBuildTest : public ::testing::Test {
protected:
    // Must stay declared before dir, which is initialised from it.
    trelix::test::TempFolder folder{"trelix-sound"};
    fs::path dir = folder.path();
    // The stream is a temporary, so the file is flushed and closed before the path is returned.
    // Each call overwrites the previous spec.
    fs::path spec(const std::string& text) {
        std::ofstream(dir / "sounds.json") << text;
        return dir / "sounds.json";
    }
};

TEST_F(SoundBuildTest, WritesEveryEffectTheMusicAndTheirManifest) {
    std::string error;
    ASSERT_TRUE(buildSounds(spec(R"({"sampleRate": 11025,
        "effects": [{"id": 0, "name": "click", "layers": [{"freq": 900, "duration": 0.05}]},
                    {"id": 4, "name": "laser", "layers": [{"wave": "saw", "freq": [1800, 300]}]}],
        "music": {"name": "bgm", "tempo": 120, "bars": [[48, "major"]]}})"),
                            dir / "assets", error))
        << error;
    for (const char* f : {"click.wav", "laser.wav", "bgm.wav"}) EXPECT_TRUE(fs::is_regular_file(dir / "assets/Sounds" / f)) << f;
    std::ifstream in(dir / "assets/Sounds/manifest.json");
    auto m = nlohmann::json::parse(in);
    // Index 1 is the position in the spec's list, not the effect's id, which is 4 here. Paths are
    // relative to the assets folder and carry no extension.
    EXPECT_EQ(m["effects"][1]["id"], 4);
    EXPECT_EQ(m["effects"][1]["path"], "Sounds/laser");
    EXPECT_EQ(m["music"], "Sounds/bgm");
    // Four beats of 0.5 s last 2 s: 22050 samples of two bytes, plus the header, is 44144 bytes.
    EXPECT_EQ(fs::file_size(dir / "assets/Sounds/bgm.wav"), 44u + 2u * 11025u * 2u);  // one bar at 120 bpm
}

TEST_F(SoundBuildTest, AFaultySpecWritesNothing) {
    std::string error;
    EXPECT_FALSE(buildSounds(spec("{not json"), dir / "assets", error));
    EXPECT_NE(error.find("not valid JSON"), std::string::npos);
    EXPECT_FALSE(buildSounds(spec(R"({"effects": [{"id": -1, "name": "a"}], "music": {"name": "m", "bars": [[48, "major"]]}})"),
                             dir / "assets", error));
    EXPECT_NE(error.find("effect -1"), std::string::npos) << error;
    // Neither the broken JSON nor the bad id may leave even an empty output folder, so the spec
    // has to be accepted before anything is created.
    EXPECT_FALSE(fs::exists(dir / "assets"));
    EXPECT_FALSE(buildSounds(dir / "missing.json", dir / "assets", error));
}

}  // namespace

namespace {

TEST(SoundToolTest, TheGameSpecCoversEveryEffectId) {
    std::ifstream in(TRELIX_SOUND_SPEC);
    ASSERT_TRUE(in) << TRELIX_SOUND_SPEC;
    SoundSpec spec = parseSoundSpec(nlohmann::json::parse(in));
    // One flag for each id from 0 to 24. The range test below keeps an id outside it from indexing
    // past the vector; such an effect is ignored here, not reported.
    std::vector<bool> seen(25, false);
    for (const auto& fx : spec.effects)
        if (fx.id >= 0 && fx.id < 25) seen[static_cast<std::size_t>(fx.id)] = true;
    for (int id = 0; id < 25; ++id) EXPECT_TRUE(seen[static_cast<std::size_t>(id)]) << "effect id " << id;
    EXPECT_FALSE(spec.music.name.empty());
}

}  // namespace
