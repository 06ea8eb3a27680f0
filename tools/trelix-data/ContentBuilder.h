#pragma once

#include <string>

// Builds every shipped table and stage map from the content sources in contentDir into
// outDir. Returns the process exit status (0 on success).
int RunContentBuild(const std::string& contentDir, const std::string& outDir);
