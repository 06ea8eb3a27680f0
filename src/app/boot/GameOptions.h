#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/boot/ServiceOptions.h"
#include "data/tables/GameModeType.h"

namespace Trelix6 {

// The game's command line.
struct GameOptions {
    bool Headless = false;
    std::string DataDir;       // empty: the XDG folders
    std::string Now;           // YYYY-MM-DDTHH:MM:SS, empty: the system clock
    std::optional<std::uint32_t> Seed;
    std::string Script;
    std::optional<long long> Frames;
    float Dt = 1.0f / 70.0f;
    std::string Country;
    std::string Language;
    std::string Assets;
    // Play started at once: --stage N (Normal stage N, from 1) or --mode normal|infinity|rescue.
    std::optional<GameModeType> Mode;
    std::int32_t Stage = 1;
    bool Help = false;
    // Development: --scene NAME opens a prototype scene instead of the game; --editor-url URL
    // loads Normal stages and rescue levels from the stage-editor server, --editor-stage N
    // (from 1) and --editor-rescue start one from it at once.
    std::string Scene;
    std::string EditorURL;
    std::optional<std::int32_t> EditorStage;
    bool EditorRescue = false;
    bool UsesEditorServer() const { return !EditorURL.empty() || EditorStage || EditorRescue; }
    ServiceOptions Services;

    static constexpr const char* kUsage =
        "usage: trelix [--headless] [--data-dir DIR] [--now YYYY-MM-DDTHH:MM:SS] [--seed S]\n"
        "              [--script FILE] [--frames N] [--dt SECONDS] [--country CC] [--language CODE]\n"
        "              [--assets DIR] [--stage N] [--mode normal|infinity|rescue]\n"
        "              [--scene NAME] [--editor-url URL] [--editor-stage N | --editor-rescue]\n"
        // The outside services.
        "              [--ads auto|manual|none|fail-init] [--cloud file|off]\n"
        "              [--api-url URL] [--banner-url URL]\n";

    // Parses argv; on a bad option returns nullopt and sets `error`.
    static std::optional<GameOptions> Parse(const std::vector<std::string>& args, std::string& error);
};

}  // namespace Trelix6
