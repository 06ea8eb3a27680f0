#pragma once

#include <array>

#include "play/core/GridCoordinate.h"

namespace Trelix6 {

// The cells a bomb or a laser covers, in the order they are hit.
class BoardEffectCells {
public:
    static constexpr int kCapacity = 26;
    enum class Shape { None, Ring, Vertical, Horizontal, Plus, Diagonal };

    using CellList = std::array<GridCoordinate, kCapacity>;

    static Shape ShapeOfBomb(int actionType);
    static Shape ShapeOfLaser(int itemType);
    // Fills cells (count on return) for the shape around (x, y) on a grid of gridRows rows.
    static int Fill(Shape shape, int x, int y, int gridRows, CellList& cells);

private:
    static bool insideRows(int y, int gridRows) { return y >= 0 && y <= 12 && y < gridRows; }
    static void push(CellList& cells, int& count, int x, int y);
};

}  // namespace Trelix6
