/*
 * Builds bricks, balls and iron blocks from plain components instead of assets. Each method makes
 * a child under the given parent and sets up the parts that ObjectBrick's code later looks for, so
 * which parts exist here decides what a brick can show. The caller must still run
 * ObjectBrick::Init on a new brick to give it its data and place.
 */
#include "play/board/CodePlayPrefabs.h"

#include "engine/colliders/BoxCollider2D.h"
#include "play/ball/ObjectBall.h"
#include "play/brick/ObjectBrick.h"
#include "play/core/Constant.h"

namespace Trelix6 {

ObjectBrick* CodePlayPrefabs::CreateBrick(const BlockData& block, engine::GameObject& parent) {
    engine::GameObject& go = parent.createChild(block.ResourcePath.value_or("Brick"));
    go.setLayer(Constant::LayerObjectBrick);
    auto& brick = go.addComponent<ObjectBrick>();
    // The margin is taken off the cell size, so neighbouring bricks leave a narrow gap between
    // their boxes.
    const float side = Constant::GameGridSize - Constant::GameGridMarginSize;
    brick.TheCollider = &go.addComponent<engine::BoxCollider2D>(engine::Vector2{side, side});
    const bool item = block.ItemTypeInt != 0;
    // ObjectBrick::stepRotator turns TheRenderers[1] and skips a brick with fewer than two
    // renderers, hence the additional entry.
    if (block.ItemTypeInt == Constant::BrickItemTypeRotator1) brick.TheRenderers.push_back({});
    brick.HPText.Present = !item;
    brick.OverlayEffRenderer.Present = item;
    brick.HasAnimator = block.ActionTypeInt == Constant::BrickActionTypeShield ||
                        block.ActionTypeInt == Constant::BrickActionTypeAnchorShield;
    if (item) brick.TheTexts.push_back({});
    if (block.ActionTypeInt == Constant::BrickActionTypeRescueImg) {
        // ObjectBrick::initRescueImage finds these entries by name; a resource name that is not
        // listed is skipped there.
        for (const char* name : {"Jail_01", "Jail_02", "Character_01", "Character_02", "Character_03", "Character_04",
                                 "Rope_01", "Rope_02", "Fire_01", "Fire_02", "Fail_01"}) {
            ObjectBrick::ImageDirectorAsset asset;
            asset.Name = name;
            brick.TheRescueAsset.TheImageDirectorAssetArr.push_back(asset);
        }
    }
    return &brick;
}

ObjectBall* CodePlayPrefabs::CreateBall(engine::GameObject& parent) {
    engine::GameObject& go = parent.createChild("ObjectBall");
    return &go.addComponent<ObjectBall>();
}

engine::GameObject* CodePlayPrefabs::CreateIronBlock(engine::GameObject& parent) {
    engine::GameObject& go = parent.createChild("ItemIronBlock");
    go.setLayer(Constant::LayerItemIronBlock);
    go.addComponent<engine::BoxCollider2D>(
        engine::Vector2{Constant::GameItemIronBlockSize, Constant::GameGridSize - Constant::GameGridMarginSize});
    return &go;
}

}  // namespace Trelix6
