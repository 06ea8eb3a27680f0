#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One face of a font file (collections such as the CJK .ttc hold several).
struct FontFace {
    std::filesystem::path file;
    int index = 0;
    bool operator==(const FontFace&) const = default;
    auto operator<=>(const FontFace&) const = default;
};

// Maps the labels' font ids ("Fonts & Materials/NotoSans-Medium", a bare "NotoSans-Bold",
// or nothing) to the installed Noto font files, the first face first and then the faces
// that draw the scripts it lacks (Arabic, Devanagari, Thai, CJK). With an assets folder
// set, a font resource there ("<assets>/<id>.json": {"type": "font", "file": "X.ttf",
// "face": 0}, the file beside it) comes first. Faces that are not installed are left
// out; an id it does not know gets the plain sans chain.
class FontLibrary {
public:
    static constexpr const char* kFolder = "Fonts & Materials/";

    FontLibrary();
    explicit FontLibrary(std::vector<std::filesystem::path> searchDirs);

    // The faces for `fontId`, best first; empty when no Noto font is installed at all.
    const std::vector<FontFace>& chain(std::string_view fontId);
    const std::vector<std::filesystem::path>& searchDirs() const { return dirs_; }
    void setAssetsRoot(std::filesystem::path root) {
        assets_ = std::move(root);
        cache_.clear();
    }

    // The id without its folder, e.g. "NotoSans-Medium".
    static std::string_view baseName(std::string_view fontId);

private:
    struct Wanted {
        const char* file;
        int index;
    };
    std::vector<FontFace> resolve(std::string_view fontId) const;
    bool fromResource(std::string_view fontId, FontFace& out) const;
    bool locate(const Wanted& w, FontFace& out) const;

    std::vector<std::filesystem::path> dirs_;
    std::filesystem::path assets_;
    std::map<std::string, std::vector<FontFace>, std::less<>> cache_;
};

}  // namespace engine
