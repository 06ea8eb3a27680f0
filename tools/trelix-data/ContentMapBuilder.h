#pragma once

#include <nlohmann/json.hpp>

#include "ContentTables.h"
#include "MapGrid.h"

// Checks an authored map against the brick and colour tables and the rules of its game mode,
// and turns it into the JSON form of StageMapData (cells column by column, empty cells null).
class ContentMapBuilder {
public:
    enum class Mode { Normal, Rescue, Infinity };

    static constexpr int kBoardRows = 13;  // rows 0 to 12 are on the board

    // Throws ContentError naming the file, line and cell of the first fault.
    static nlohmann::json Build(const MapGrid& grid, Mode mode, const ContentTables& tables);
};
