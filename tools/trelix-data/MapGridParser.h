#pragma once

#include <string>

#include "MapGrid.h"

// Reads the text form of a stage map:
//
//   rows: 13                 optional row count (default: the grid's lines, at least minRows)
//   stage: stage0001         optional map id (default: the file name without extension)
//   legend:
//     a  BLK001  5  BKC002   token, brick DataID, hit points, colour (default "BKC001")
//   grid:
//     . a a a . . . a a a .  one line per row, the top row first, eleven tokens per line;
//                            "." is empty, "+" a cell covered by a big brick
//
// "#" starts a comment. Throws ContentError naming the file and line of the first fault.
class MapGridParser {
public:
    static MapGrid ParseFile(const std::string& path, const std::string& displayName, int minRows);
    static MapGrid ParseText(const std::string& text, const std::string& displayName,
                             const std::string& defaultStageId, int minRows);
};
