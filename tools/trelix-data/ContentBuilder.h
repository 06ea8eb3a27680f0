#pragma once

#include <string>

// Builds the whole assets folder from the content sources in contentDir into outDir: every
// shipped table and stage map, the scenes, sprite styles, sounds and fonts. With a sourceDir, the text keys its code shows are checked against the table too.
// Returns the process exit status (0 on success).
int RunContentBuild(const std::string& contentDir, const std::string& outDir, const std::string& sourceDir = {});
