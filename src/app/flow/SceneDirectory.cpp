/*
 * Turns a build index into a scene name and passes it to one process-wide loader. Without a loader
 * the caller still gets an operation object, already finished with an error, so the failure shows
 * in the result and not as a null pointer.
 */
#include "app/flow/SceneDirectory.h"

namespace Trelix6 {

namespace {

// A function-local static is built on first use, so SetLoader works even during static
// initialisation.
SceneDirectory::AsyncLoader& Loader() {
    static SceneDirectory::AsyncLoader loader;
    return loader;
}

}  // namespace

std::string SceneDirectory::SceneName(int buildIndex) {
    switch (buildIndex) {
        case kTitleBuildIndex: return "Title";
        case kMainBuildIndex: return "Main";
        default: return "Scene" + std::to_string(buildIndex);
    }
}

void SceneDirectory::SetLoader(AsyncLoader loader) { Loader() = std::move(loader); }

std::shared_ptr<engine::SceneLoadOperation> SceneDirectory::LoadSceneAdditiveAsync(int buildIndex) {
    const std::string name = SceneName(buildIndex);
    if (Loader()) return Loader()(name);
    auto op = std::make_shared<engine::SceneLoadOperation>(name);
    op->finish(nullptr, "no scene loader");
    return op;
}

void SceneDirectory::ResetForTests() { Loader() = {}; }

}  // namespace Trelix6
