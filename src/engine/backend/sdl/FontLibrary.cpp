/*
 * Turns a label's font id into an ordered list of installed font faces and remembers the answer.
 * chain() looks in the cache and on a miss calls resolve(), which collects a font resource's face,
 * then faces from the table or from the id's own name, then the common fallbacks. Table, name and
 * fallback candidates are probed in the search directories through locate(). Results stay cached
 * until setAssetsRoot() clears them, so a font installed later is not seen for an id already
 * resolved.
 */
#include "engine/backend/sdl/FontLibrary.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"

namespace engine {
namespace {

// Candidates are in order of preference, and each one that is installed joins the chain, not just
// the first.
struct Mapping {
    std::string_view id;
    std::vector<std::pair<const char*, int>> faces;
};

// The game's font ids and the installed faces that stand in for them (Medium weights are
// not packaged, so Regular steps in; collection index 0 JP, 1 KR, 2 SC, 3 TC).
const std::vector<Mapping>& mappings() {
    static const std::vector<Mapping> m = {
        {"NotoSans-Medium", {{"NotoSans-Medium.ttf", 0}, {"NotoSans-Regular.ttf", 0}}},
        {"Titillium-Bold", {{"NotoSans-Bold.ttf", 0}, {"NotoSansDisplay-Bold.ttf", 0}}},
        {"GodoB", {{"NotoSansCJK-Bold.ttc", 1}, {"NotoSansCJK-Regular.ttc", 1}}},
        {"NotoSansCJKjp-Medium", {{"NotoSansCJK-Medium.ttc", 0}, {"NotoSansCJK-Regular.ttc", 0}}},
        {"LeelawUI", {{"NotoSansThai-Regular.ttf", 0}, {"NotoSans-Regular.ttf", 0}}},
        {"NotoSansCJKsc-Medium", {{"NotoSansCJK-Medium.ttc", 2}, {"NotoSansCJK-Regular.ttc", 2}}},
        {"NotoSansCJKtc-Medium", {{"NotoSansCJK-Medium.ttc", 3}, {"NotoSansCJK-Regular.ttc", 3}}},
    };
    return m;
}

// Tried for each id after its own faces. The index counts in the duplicate check, so an id that
// brought in NotoSansCJK-Regular.ttc at 0 still gets the same file at 1 from here.
const std::vector<std::pair<const char*, int>>& fallbacks() {
    static const std::vector<std::pair<const char*, int>> f = {
        {"NotoSans-Regular.ttf", 0},          {"NotoSansArabic-Regular.ttf", 0},
        {"NotoSansDevanagari-Regular.ttf", 0}, {"NotoSansThai-Regular.ttf", 0},
        {"NotoSansCJK-Regular.ttc", 1},       {"NotoSansSymbols-Regular.ttf", 0},
    };
    return f;
}

}  // namespace

FontLibrary::FontLibrary()
    : FontLibrary({"/usr/share/fonts/truetype/noto", "/usr/share/fonts/opentype/noto"}) {}

FontLibrary::FontLibrary(std::vector<std::filesystem::path> searchDirs) : dirs_(std::move(searchDirs)) {}

// The result is a view into the argument and lives no longer than it. An id ending in a slash
// gives an empty name.
std::string_view FontLibrary::baseName(std::string_view fontId) {
    std::size_t slash = fontId.rfind('/');
    return slash == std::string_view::npos ? fontId : fontId.substr(slash + 1);
}

// The first directory holding the file wins. The error_code overloads make an unreadable directory
// count as a miss instead of throwing.
bool FontLibrary::locate(const Wanted& w, FontFace& out) const {
    for (const auto& d : dirs_) {
        std::error_code ec;
        auto p = d / w.file;
        if (std::filesystem::is_regular_file(p, ec)) {
            // Links are resolved so that one file reached by two paths compares equal in
            // resolve(); if that fails the plain path serves.
            std::filesystem::path real = std::filesystem::canonical(p, ec);
            out = {ec ? p : real, w.index};
            return true;
        }
    }
    return false;
}

// A missing resource is an ordinary miss and stays silent; only a JSON file that exists but cannot
// be used is logged.
bool FontLibrary::fromResource(std::string_view fontId, FontFace& out) const {
    if (assets_.empty() || fontId.empty()) return false;
    std::filesystem::path rel(std::string(fontId) + ".json");
    // Joining an absolute path would discard assets_, and a ".." part would climb out of it. Whole
    // path parts are compared, so a name like "a..b" passes.
    if (rel.is_absolute() || std::find(rel.begin(), rel.end(), "..") != rel.end()) return false;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(assets_ / rel, ec)) return false;
    std::ifstream in(assets_ / rel, std::ios::binary);
    // With exceptions off, malformed text gives a discarded value, which is_object() then refuses.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    bool ok = doc.is_object() && doc.value("type", "") == "font" && doc.contains("file") && doc["file"].is_string();
    std::filesystem::path file = ok ? (assets_ / rel).parent_path() / doc["file"].get<std::string>() : std::filesystem::path();
    int face = ok && doc.contains("face") && doc["face"].is_number_integer() ? doc["face"].get<int>() : 0;
    if (!ok || !std::filesystem::is_regular_file(file, ec)) {
        Log::error("font resource \"" + std::string(fontId) + "\" names no installed font file");
        return false;
    }
    // A resource usually links to a system font; the same file is the same face.
    std::filesystem::path real = std::filesystem::canonical(file, ec);
    out = {ec ? file : real, face};
    return true;
}

std::vector<FontFace> FontLibrary::resolve(std::string_view fontId) const {
    std::string_view base = baseName(fontId);
    std::vector<FontFace> out;
    if (FontFace own; fromResource(fontId, own)) out.push_back(own);
    // Skips faces already listed: with only NotoSans-Regular.ttf installed, "NotoSans-Medium" gets
    // it from the table and the fallback pass does not add it again.
    auto addFace = [&](const char* file, int index) {
        FontFace f;
        if (locate({file, index}, f) && std::find(out.begin(), out.end(), f) == out.end()) out.push_back(f);
    };
    auto known = std::find_if(mappings().begin(), mappings().end(), [&](const Mapping& m) { return m.id == base; });
    if (known != mappings().end()) {
        for (auto& [file, index] : known->faces) addFace(file, index);
    } else if (!base.empty()) {
        // An id outside the table is tried as a file name, so "NotoSans-Bold" looks for
        // NotoSans-Bold.ttf, .otf and .ttc, each at face 0.
        std::string name(base);
        for (const char* ext : {".ttf", ".otf", ".ttc"}) addFace((name + ext).c_str(), 0);
    }
    for (auto& [file, index] : fallbacks()) addFace(file, index);
    return out;
}

const std::vector<FontFace>& FontLibrary::chain(std::string_view fontId) {
    auto it = cache_.find(fontId);
    // Map entries do not move on insertion, so a returned reference stays good while other ids are
    // added, until the cache is cleared.
    if (it == cache_.end()) it = cache_.emplace(std::string(fontId), resolve(fontId)).first;
    return it->second;
}

}  // namespace engine
