/*
 * Wraps the code-built play prefabs and adds what makes them visible. Each creation goes to base_
 * first and passes a null result on. Bricks and balls then get a view component that follows their
 * state, while the iron wall gets a plain sprite that is set once.
 */
#include "screens/play/board/BoardPrefabs.h"

#include "engine/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "play/ball/ObjectBall.h"
#include "play/brick/ObjectBrick.h"
#include "play/core/Constant.h"
#include "screens/play/board/BallView.h"
#include "screens/play/board/BoardSorting.h"
#include "screens/play/board/BrickLook.h"
#include "screens/play/board/BrickView.h"

namespace Trelix6 {

ObjectBrick* BoardPrefabs::CreateBrick(const BlockData& block, engine::GameObject& parent) {
    ObjectBrick* brick = base_.CreateBrick(block, parent);
    if (!brick) return nullptr;
    const int big = block.BigTypeInt;
    // Types 0 and 11 are left unshifted. Without this test 0 would be read as zero by zero cells
    // and move the picture by -0.32 on both axes.
    if (big != 0 && big != 11 && !brick->TheRenderers.empty()) {
        // A big brick stands on its bottom-left cell: its picture is centred over the
        // cells it covers, where the play code puts its label and collider too.
        const float w = static_cast<float>(big / 10), h = static_cast<float>(big % 10);
        // The tens digit is the width in cells and the units digit the height. Type 21 gives a
        // centre of (0.32, 0), type 22 gives (0.32, 0.32).
        const engine::Vector3 centre{(w - 1.0f) * 0.32f, (h - 1.0f) * 0.32f, 0.0f};
        brick->TheRenderers[0].LocalPosition = centre;
        brick->OverlayEffRenderer.LocalPosition = centre;
    }
    // The offsets above are set before the view is attached, because the view copies them onto its
    // own renderers.
    brick->gameObject().addComponent<BrickView>(*brick, BrickLook::Of(block));
    return brick;
}

ObjectBall* BoardPrefabs::CreateBall(engine::GameObject& parent) {
    ObjectBall* ball = base_.CreateBall(parent);
    if (ball) ball->gameObject().addComponent<BallView>(*ball);
    return ball;
}

engine::GameObject* BoardPrefabs::CreateIronBlock(engine::GameObject& parent) {
    engine::GameObject* wall = base_.CreateIronBlock(parent);
    if (!wall) return nullptr;
    auto& sprite = wall->createChild("Sprite").addComponent<engine::SpriteRenderer>();
    sprite.setStyleId("brickSteel");
    sprite.setSize({Constant::GameItemIronBlockSize, Constant::GameGridSize - Constant::GameGridMarginSize});
    sprite.setSortingOrder(BoardSorting::kBrick);
    return wall;
}

}  // namespace Trelix6
