/*
 * Fills the parts of the output folder that are copied, synthesised or linked rather than encoded
 * as records. Place runs the steps in turn, and the first fault leaves as an exception, with
 * whatever was placed before it still on disk. Files already in the output are overwritten, but
 * ones that no longer have a source are not removed.
 */
#include "ContentAssets.h"

#include <fstream>
#include <iostream>
#include <string>

#include "ContentError.h"
#include "SoundBuild.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kCoreFonts = "/usr/share/fonts/truetype/noto";
constexpr const char* kCjkFonts = "/usr/share/fonts/opentype/noto";

struct FontLink {
    const char* name;    // the name the game loads
    const char* folder;  // the system font's folder
    const char* source;  // the system font
    int face;            // the face within a collection
};

// Three names share NotoSansCJK-Regular.ttc and differ by face (0, 2 and 3), so the face has to
// travel in each font's record; the link alone cannot tell them apart.
const FontLink kFonts[] = {
    {"NotoSans-Medium", kCoreFonts, "NotoSans-Regular.ttf", 0},
    {"Titillium-Bold", kCoreFonts, "NotoSans-Bold.ttf", 0},
    {"GodoB", kCjkFonts, "NotoSansCJK-Bold.ttc", 1},
    {"NotoSansCJKjp-Medium", kCjkFonts, "NotoSansCJK-Regular.ttc", 0},
    {"LeelawUI", kCoreFonts, "NotoSansThai-Regular.ttf", 0},
    {"NotoSansCJKsc-Medium", kCjkFonts, "NotoSansCJK-Regular.ttc", 2},
    {"NotoSansCJKtc-Medium", kCjkFonts, "NotoSansCJK-Regular.ttc", 3},
};

struct ShadowMaterial {
    const char* suffix;
    int outline;
    int offsetX, offsetY;
    // Kept as text because it is pasted into the JSON as it stands; std::to_string would turn 0.5
    // into 0.500000.
    const char* alpha;
};

const ShadowMaterial kMaterials[] = {
    {" Shadow", 0, 2, -2, "0.5"}, {" Shadow2", 1, 2, -2, "0.6"}, {" Shadow3", 2, 3, -3, "0.7"},
    {" Shadow4", 0, 0, -4, "0.5"}, {" Shadow5", 1, 0, -4, "0.8"}, {" Shadow6", 2, 4, -4, "0.9"},
};

void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << text;
    // One check covers both steps, since a stream that failed to open stays failed through the
    // write.
    if (!f) throw ContentError(path.string(), "cannot be written");
}

}  // namespace

void ContentAssets::Place(const fs::path& contentDir, const fs::path& outDir) {
    // Scenes and sprites are required, as CopyFolder throws on a missing folder; the optional
    // folders below are tested first.
    CopyFolder(contentDir / "scenes", outDir / "Scenes", ".json");
    CopyFolder(contentDir / "sprites", outDir / "Sprites", ".json");
    // Shared animator controllers (pop-up open and close), read by name as "Animators/<name>.json".
    if (fs::is_directory(contentDir / "sprites" / "animators"))
        CopyFolder(contentDir / "sprites" / "animators", outDir / "Animators", ".json");
    // Object trees the scenes and the code copy (pools, list rows).
    if (fs::is_directory(contentDir / "templates")) CopyFolder(contentDir / "templates", outDir / "Templates", ".json");
    PlaceSounds(contentDir, outDir);
    PlaceFonts(outDir);
}

// Copies the files directly inside the folder and does not descend, which is why sprites/animators
// needs a call of its own.
void ContentAssets::CopyFolder(const fs::path& from, const fs::path& to, const char* extension) {
    if (!fs::is_directory(from)) throw ContentError(from.string(), "is missing");
    std::error_code ec;
    fs::create_directories(to, ec);
    for (const auto& entry : fs::directory_iterator(from)) {
        if (!entry.is_regular_file() || entry.path().extension() != extension) continue;
        // If the target folder could not be created, the copy fails too and is reported here.
        fs::copy_file(entry.path(), to / entry.path().filename(), fs::copy_options::overwrite_existing, ec);
        if (ec) throw ContentError(entry.path().string(), "cannot be copied: " + ec.message());
    }
}

void ContentAssets::PlaceSounds(const fs::path& contentDir, const fs::path& outDir) {
    const fs::path spec = contentDir / "sounds" / "sounds.json";
    std::string error;
    if (!trelix::sound::buildSounds(spec, outDir, error)) throw ContentError(spec.string(), error);
}

void ContentAssets::PlaceFonts(const fs::path& outDir) {
    const fs::path dir = outDir / "Fonts & Materials";
    std::error_code ec;
    fs::create_directories(dir, ec);
    for (const FontLink& font : kFonts) {
        const std::string name = font.name;
        const fs::path source = fs::path(font.folder) / font.source;
        const std::string file = name + source.extension().string();
        const fs::path link = dir / file;
        // create_symlink fails on an existing path, so the link of an earlier build goes first.
        // Removing a symlink leaves the font it points to untouched.
        fs::remove(link, ec);
        if (fs::exists(source)) {
            fs::create_symlink(source, link, ec);
            if (ec) throw ContentError(link.string(), "cannot be linked to " + source.string() + ": " + ec.message());
        } else {
            std::cerr << "trelix-data build: warning: font " << source.string() << " is missing; \"" << name
                      << "\" will not draw\n";
        }
        // The records are written even when the font is missing. The text is joined without
        // escaping, so names in the tables must hold no quotes or backslashes.
        WriteText(dir / (name + ".json"),
                  "{\"type\": \"font\", \"file\": \"" + file + "\", \"face\": " + std::to_string(font.face) + "}\n");
        // For example, NotoSans-Medium with " Shadow6" gives "NotoSans-Medium Shadow6.json" with
        // outline 2, offset [4, -4] and alpha 0.9.
        for (const ShadowMaterial& m : kMaterials)
            WriteText(dir / (name + m.suffix + ".json"),
                      "{\"type\": \"material\", \"font\": \"" + name + "\", \"outline\": " + std::to_string(m.outline) +
                          ", \"shadow\": {\"offset\": [" + std::to_string(m.offsetX) + ", " + std::to_string(m.offsetY) +
                          "], \"color\": [0, 0, 0, " + m.alpha + "]}}\n");
    }
}
