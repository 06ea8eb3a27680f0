/*
 * Encloses the board with four thick boxes whose inner faces lie on its edges.
 */
#include "play/board/PlayArena.h"

#include "engine/colliders/BoxCollider2D.h"
#include "play/core/Constant.h"

namespace Trelix6 {

namespace {

void wall(engine::GameObject& root, const char* name, int layer, engine::Vector2 centre, engine::Vector2 size) {
    engine::GameObject& go = root.createChild(name);
    go.setLayer(layer);
    go.transform().setPosition({centre.x, centre.y, 0.0f});
    go.addComponent<engine::BoxCollider2D>(size);
}

}  // namespace

void PlayArena::Build(engine::GameObject& root, engine::Vector2 ballStartPoint, engine::Vector2 bricksStartPoint) {
    // Each box's centre is moved out by half its thickness to put the inner face on the edge: with
    // the launch line at -4.63 the lower box is centred at -9.63 and ends at -4.63.
    const float half = kWallThickness * 0.5f;
    const float side = Constant::GameBoardXMidOffset;
    const float top = bricksStartPoint.y + Constant::GameGridSizeY * kTopRows;
    const float bottom = ballStartPoint.y;
    // One thickness more at either end makes the side walls overlap the upper and lower ones,
    // which closes the corners.
    const float span = (top - bottom) + 2.0f * kWallThickness;
    const float midY = (top + bottom) * 0.5f;
    wall(root, "BoundLeft", Constant::LayerSideUpBound, {-side - half, midY}, {kWallThickness, span});
    wall(root, "BoundRight", Constant::LayerSideUpBound, {side + half, midY}, {kWallThickness, span});
    wall(root, "BoundUp", Constant::LayerSideUpBound, {0.0f, top + half}, {2.0f * side + 2.0f * kWallThickness, kWallThickness});
    wall(root, "BoundDown", Constant::LayerReturnBound, {0.0f, bottom - half},
         {2.0f * side + 2.0f * kWallThickness, kWallThickness});
}

}  // namespace Trelix6
