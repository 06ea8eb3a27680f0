/*
 * Turns a block's type numbers into the styles, sizes, tints and captions its view draws with. Of
 * starts from the defaults in BrickLook and lets either itemLook or actionLook change them, never
 * both. The label size for big bricks is applied last, so it overrides the size an item look has
 * set.
 */
#include "screens/play/board/BrickLook.h"

#include "play/core/Constant.h"

namespace Trelix6 {

namespace {

// Channels are given as 0 to 255 and scaled to 0 to 1, so 255 becomes 1.0; alpha is fully opaque.
engine::Color rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }

void itemLook(BrickLook& look, int item) {
    // These three values hold for every item, including one that no case below matches: it stays a
    // white circle without a caption.
    look.BodyStyle = "circle";
    look.BodySize = {0.44f, 0.44f};
    look.LabelSize = 0.28f;
    switch (item) {
        case Constant::BrickItemTypeFan: look.BodyTint = rgb(120, 200, 255); look.Caption = "F"; break;
        case Constant::BrickItemTypeVLaser: look.BodyTint = rgb(255, 110, 110); look.Caption = "|"; break;
        case Constant::BrickItemTypeHLaser: look.BodyTint = rgb(255, 110, 110); look.Caption = "-"; break;
        case Constant::BrickItemTypeCLaser: look.BodyTint = rgb(255, 110, 110); look.Caption = "O"; break;
        case Constant::BrickItemTypePLaser: look.BodyTint = rgb(255, 110, 110); look.Caption = "+"; break;
        case Constant::BrickItemTypeXLaser: look.BodyTint = rgb(255, 110, 110); look.Caption = "X"; break;
        case Constant::BrickItemTypeWarpEnter: look.BodyTint = rgb(190, 120, 255); look.Caption = "W"; break;
        case Constant::BrickItemTypeWarpExit: look.BodyTint = rgb(150, 90, 220); look.Caption = "w"; break;
        case Constant::BrickItemTypeThunder: look.BodyTint = rgb(255, 220, 80); look.Caption = "Z"; break;
        case Constant::BrickItemTypeRotator1:
            look.BodyTint = rgb(120, 230, 200);
            // The rotator has no caption; the turning arm identifies it instead.
            look.HasSpinArm = true;
            break;
        default:
            if (item >= Constant::BrickItemTypeExtraBall1 && item <= Constant::BrickItemTypeExtraBall5) {
                look.BodyTint = rgb(90, 210, 120);
                // The number of balls is the item number less 100, so an item number of 103 in
                // this range reads "+3". The range test keeps other unmatched items from getting
                // such a caption.
                look.Caption = "+" + std::to_string(item - 100);
            }
            break;
    }
}

void actionLook(BrickLook& look, int action) {
    switch (action) {
        case Constant::BrickActionTypeAnchor:
        case Constant::BrickActionTypeAnchorShield:
            look.HasMark = true;
            look.MarkStyle = "rect";
            // A flat bar near the bottom edge: centred at -0.22 and 0.07 high, it ends at -0.255,
            // inside the default body whose edge is at -0.3.
            look.MarkSize = {0.46f, 0.07f};
            look.MarkPosition = {0.0f, -0.22f, 0.0f};
            break;
        case Constant::BrickActionTypeSteel:
            look.BodyStyle = "brickSteel";
            break;
        case Constant::BrickActionTypeBomb:
        case Constant::BrickActionTypeVBomb:
        case Constant::BrickActionTypeHBomb:
        case Constant::BrickActionTypePBomb:
        case Constant::BrickActionTypeXBomb:
            look.HasMark = true;
            // Only the tint changes, so the mark stays the default small circle at the upper
            // right. The five bomb kinds therefore look alike.
            look.MarkTint = rgb(200, 30, 30);
            break;
        case Constant::BrickActionTypeRescueSwitch1:
        case Constant::BrickActionTypeRescueSwitch2:
        case Constant::BrickActionTypeRescueClear:
            look.HasMark = true;
            look.MarkTint = rgb(255, 230, 90);
            break;
        case Constant::BrickActionTypeRescueImg:
            look.BodyStyle = "brickSteel";
            look.BodyTint = rgb(150, 110, 80);
            break;
        // Other actions keep the plain brick look with no mark.
        default: break;
    }
}

}  // namespace

BrickLook BrickLook::Of(const BlockData& block) {
    BrickLook look;
    // An item type takes precedence: when it is not 0, the block's action type has no effect on
    // the look.
    if (block.ItemTypeInt != 0)
        itemLook(look, block.ItemTypeInt);
    else
        actionLook(look, block.ActionTypeInt);
    const int big = block.BigTypeInt;
    // As in BoardPrefabs, 0 and 11 count as ordinary size and keep the label size chosen above.
    if (big != 0 && big != 11) look.LabelSize = Constant::BigTypeTextSize;
    return look;
}

}  // namespace Trelix6
