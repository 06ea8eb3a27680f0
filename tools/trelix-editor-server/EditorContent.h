#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "devtools/editor/StageInfoData.h"

// The project's stage maps in the editor's grid form: eleven cells a row, row 0 first, every
// cell listed (empty ones with no brick kind), a big brick's kind on each cell it covers and
// its anchor marked. Files are read at every call, so an edited map is served at once.
class EditorContent {
public:
    enum class Fault { None, NotFound, BadName, BadMap };

    struct Answer {
        std::optional<TrelixEditor::StageInfoData> Stage;
        Fault Why = Fault::None;
        std::string Message;
    };

    explicit EditorContent(std::filesystem::path contentDir) : dir_(std::move(contentDir)) {}

    // Normal stage `number` (from 1): the map the stage table names for that stage, served
    // under the editor's stage ID ("stage0012").
    Answer NormalStage(int number) const;
    // A rescue map by its file name (a table row's MapFilePath).
    Answer RescueLevel(const std::string& mapName) const;

    // A map name is letters, digits, "_", "-" and inner dots, so it stays inside the maps folder.
    static bool IsSafeMapName(const std::string& name);

private:
    Answer fromFile(const std::filesystem::path& file, const std::string& stageID) const;
    std::optional<std::string> normalMapName(int number, std::string& why) const;

    std::filesystem::path dir_;
};
