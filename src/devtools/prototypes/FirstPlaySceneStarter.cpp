#include "devtools/prototypes/FirstPlaySceneStarter.h"

#include <string>

#include "engine/base/Log.h"

void FirstPlaySceneStarter::onCreate() {
    // Tweens run as routines of the engine and need no start of their own; the desktop window
    // keeps its own frame pacing, so the rate is only announced.
    engine::Log::info("FirstPlaySceneStarter: tweens ready, target frame rate " + std::to_string(kTargetFrameRate));
}
