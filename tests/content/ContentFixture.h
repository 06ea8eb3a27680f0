#pragma once

#include <filesystem>
#include <map>
#include <string>

// A tiny content folder that builds: one stage (both variants), one Infinity row set, one
// rescue level, the smallest tables that pass the checks, and a scene and a template with
// labels. Tests change one file and build.
class ContentFixture {
public:
    ContentFixture();

    std::map<std::string, std::string>& Files() { return files_; }
    // Replaces the first occurrence of `from` in file `path`; fails the test when absent.
    void Replace(const std::string& path, const std::string& from, const std::string& to);
    // Writes the files into a fresh folder and returns it.
    std::filesystem::path Write(const std::filesystem::path& root) const;

private:
    std::map<std::string, std::string> files_;
};
