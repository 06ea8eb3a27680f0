/*
 * Points the editor requests at a server and client, then replaces the two start hooks with web
 * loads. It has to run after the hooks' other fillers, or they would overwrite its starts. The
 * play controller is looked up when a hook runs; without one the start is logged as an error and
 * dropped.
 */
#include "app/boot/EditorWiring.h"

#include "devtools/editor/EditorRequest.h"
#include "devtools/editor/WebStageLoader.h"
#include "engine/base/Log.h"
#include "play/controller/GameManager.h"
#include "play/core/Constant.h"

namespace Trelix6 {

namespace {

GameManager* Manager(const char* what) {
    GameManager* gm = GameManager::Instance();
    if (!gm) engine::Log::error(std::string("EditorWiring: no play controller for ") + what);
    return gm;
}

}  // namespace

void EditorWiring::UseEditorServer(SceneFlowHooks& hooks, const std::string& url,
                                   std::shared_ptr<engine::HttpClient> http) {
    EditorRequest::SetServerURL(url.empty() ? std::string(Constant::EditorServerURL) : url);
    EditorRequest::SetHttpClient(std::move(http));
    engine::Log::info("trelix: stages load from the stage-editor server at '" + EditorRequest::ServerURL() + "'");
    // The flow's second argument is ignored; only the stage index reaches the web start.
    hooks.StartStage = [](int stageIndex, bool) {
        if (GameManager* gm = Manager("the web stage start")) {
            WebStageLoader::Of(*gm);
            gm->WebStartStage(stageIndex);
        }
    };
    hooks.StartGameModeRescue = [] {
        if (GameManager* gm = Manager("the web rescue start")) {
            WebStageLoader::Of(*gm);
            gm->WebStartRescue();
        }
    };
}

}  // namespace Trelix6
