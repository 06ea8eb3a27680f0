#pragma once

#include <string>
#include <vector>

// A stage map as authored in its text file, before it is checked against the brick table.
struct MapGrid {
    static constexpr int kColumns = 11;

    struct Cell {
        int column = 0;
        int row = 0;       // 0 is the bottom row
        std::string dataId;
        int healthPoint = 0;
        std::string colorId;
        int line = 0;      // line of the grid text that holds the cell
    };

    std::string file;      // shown in error messages
    std::string stageId;
    int rows = 0;          // the map's row count (second dimension of the grid)
    std::vector<Cell> cells;
    // Cells marked as covered by a big brick ("+"), as (column, row, line).
    struct Covered {
        int column = 0;
        int row = 0;
        int line = 0;
    };
    std::vector<Covered> covered;
};
