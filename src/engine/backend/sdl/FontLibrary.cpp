#include "engine/backend/sdl/FontLibrary.h"

#include <algorithm>
#include <system_error>

namespace engine {
namespace {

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

std::string_view FontLibrary::baseName(std::string_view fontId) {
    std::size_t slash = fontId.rfind('/');
    return slash == std::string_view::npos ? fontId : fontId.substr(slash + 1);
}

bool FontLibrary::locate(const Wanted& w, FontFace& out) const {
    for (const auto& d : dirs_) {
        std::error_code ec;
        auto p = d / w.file;
        if (std::filesystem::is_regular_file(p, ec)) {
            out = {p, w.index};
            return true;
        }
    }
    return false;
}

std::vector<FontFace> FontLibrary::resolve(std::string_view base) const {
    std::vector<FontFace> out;
    auto addFace = [&](const char* file, int index) {
        FontFace f;
        if (locate({file, index}, f) && std::find(out.begin(), out.end(), f) == out.end()) out.push_back(f);
    };
    auto known = std::find_if(mappings().begin(), mappings().end(), [&](const Mapping& m) { return m.id == base; });
    if (known != mappings().end()) {
        for (auto& [file, index] : known->faces) addFace(file, index);
    } else if (!base.empty()) {
        std::string name(base);
        for (const char* ext : {".ttf", ".otf", ".ttc"}) addFace((name + ext).c_str(), 0);
    }
    for (auto& [file, index] : fallbacks()) addFace(file, index);
    return out;
}

const std::vector<FontFace>& FontLibrary::chain(std::string_view fontId) {
    std::string_view base = baseName(fontId);
    auto it = cache_.find(base);
    if (it == cache_.end()) it = cache_.emplace(std::string(base), resolve(base)).first;
    return it->second;
}

}  // namespace engine
