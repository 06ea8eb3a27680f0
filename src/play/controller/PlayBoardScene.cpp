/*
 * Sets up the environment root first, hangs a camera and the aim controller from it, then hands
 * the camera to the controller, which is why the camera has to be made before it.
 */
#include "play/controller/PlayBoardScene.h"

#include "engine/render/Camera.h"
#include "play/aim/BallDragController.h"

namespace Trelix6 {

PlayBoardScene::PlayBoardScene(engine::Engine& engine) {
    engine::GameObject& root = engine.createObject("GameEnvironment");
    builder_.BuildEnvironment(root);

    engine::GameObject& camera = root.createChild("Main Camera");
    camera.setTag("MainCamera");
    camera.transform().setPosition({0.0f, 0.0f, -10.0f});
    auto& lens = camera.addComponent<engine::Camera>();

    BallDragController& drag = builder_.BuildDragController(root.createChild("BallDragController"));
    drag.TheCamera = &lens;
}

}  // namespace Trelix6
