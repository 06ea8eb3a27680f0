#pragma once

#include <filesystem>

// The parts of the assets folder that are not records: the scene files and sprite styles as
// they stand, the synthesised sounds, and the system fonts under the names the game loads
// (each with its font record and its six shadow materials).
class ContentAssets {
public:
    // Throws ContentError on a fault; a missing system font is only reported.
    static void Place(const std::filesystem::path& contentDir, const std::filesystem::path& outDir);

private:
    static void CopyFolder(const std::filesystem::path& from, const std::filesystem::path& to, const char* extension);
    static void PlaceSounds(const std::filesystem::path& contentDir, const std::filesystem::path& outDir);
    static void PlaceFonts(const std::filesystem::path& outDir);
};
