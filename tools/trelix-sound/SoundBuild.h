#pragma once

#include <filesystem>
#include <string>

namespace trelix::sound {

// Writes every effect and the music loop of a sounds.json into <assets>/Sounds/ as WAV
// files, and Sounds/manifest.json naming them:
//   {"effects": [{"id": 0, "path": "Sounds/ui_click"}, ...], "music": "Sounds/bgm_main"}
// Nothing is written when the sound list is at fault; `error` says why.
bool buildSounds(const std::filesystem::path& specFile, const std::filesystem::path& assetsDir, std::string& error);

}  // namespace trelix::sound
