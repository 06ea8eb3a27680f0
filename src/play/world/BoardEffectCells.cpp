/*
 * Maps bomb and laser types onto one shared set of shapes, then lists the board cells a shape
 * covers around a centre cell. Fill writes into the caller's array in hit order, and only the
 * entries below the returned count belong to the result. The centre is left out of every shape,
 * and columns are limited to 0 through 10.
 */
#include "play/world/BoardEffectCells.h"

#include "play/core/Constant.h"

namespace Trelix6 {

BoardEffectCells::Shape BoardEffectCells::ShapeOfBomb(int actionType) {
    switch (actionType) {
        case Constant::BrickActionTypeBomb: return Shape::Ring;
        case Constant::BrickActionTypeVBomb: return Shape::Vertical;
        case Constant::BrickActionTypeHBomb: return Shape::Horizontal;
        case Constant::BrickActionTypePBomb: return Shape::Plus;
        case Constant::BrickActionTypeXBomb: return Shape::Diagonal;
        default: return Shape::None;
    }
}

BoardEffectCells::Shape BoardEffectCells::ShapeOfLaser(int itemType) {
    switch (itemType) {
        case Constant::BrickItemTypeCLaser: return Shape::Ring;
        case Constant::BrickItemTypeVLaser: return Shape::Vertical;
        case Constant::BrickItemTypeHLaser: return Shape::Horizontal;
        case Constant::BrickItemTypePLaser: return Shape::Plus;
        case Constant::BrickItemTypeXLaser: return Shape::Diagonal;
        default: return Shape::None;
    }
}

void BoardEffectCells::push(CellList& cells, int& count, int x, int y) {
    // Cells beyond the capacity are dropped. A Plus centred on the board needs at most 10 + 12 =
    // 22 of the 26 places.
    if (count < kCapacity) cells[static_cast<std::size_t>(count++)] = {x, y};
}

int BoardEffectCells::Fill(Shape shape, int x, int y, int gridRows, CellList& cells) {
    int count = 0;
    auto horizontal = [&] {
        // Thirteen cells either way reach the whole row from any column on the board, and the test
        // below trims the rest. Only columns are checked, so y must already be a row of the grid.
        for (int cx = x - 13; cx <= x + 13; ++cx)
            if (cx >= 0 && cx <= 10 && cx != x) push(cells, count, cx, y);
    };
    auto vertical = [&] {
        for (int cy = y - 13; cy <= y + 13; ++cy)
            if (cy != y && insideRows(cy, gridRows)) push(cells, count, x, cy);
    };
    switch (shape) {
        case Shape::Ring:
            // Goes row by row from y - 1, left to right. Around the corner (0, 0) of a larger grid
            // this leaves (1, 0), (0, 1) and (1, 1).
            for (int cy = y - 1; cy <= y + 1; ++cy)
                for (int cx = x - 1; cx <= x + 1; ++cx)
                    if (cx >= 0 && cx <= 10 && insideRows(cy, gridRows) && !(cx == x && cy == y))
                        push(cells, count, cx, cy);
            break;
        case Shape::Vertical: vertical(); break;
        case Shape::Horizontal: horizontal(); break;
        case Shape::Plus:
            horizontal();
            vertical();
            break;
        case Shape::Diagonal:
            // Two passes, both from left to right: in the first y grows with x, in the second it
            // shrinks. From (5, 5) the first pass begins at (0, 0), where i is -5.
            for (int sign : {1, -1})
                for (int i = -10; i <= 11; ++i) {
                    const int cx = x + i, cy = y + sign * i;
                    if (i != 0 && cx >= 0 && cx <= 10 && cy >= 0 && cy <= 12 && cy < gridRows - 1)
                        push(cells, count, cx, cy);
                }
            break;
        case Shape::None: break;
    }
    return count;
}

}  // namespace Trelix6
