#pragma once

namespace Trelix6 {

class DataManager;
class PlayTables;

// Copies the tables play reads out of the data manager: bricks, colours, items, the
// Infinity rows (their maps are loaded later) and the brick health bands.
class PlayTablesLoader {
public:
    static void Fill(PlayTables& tables, const DataManager& data);
};

}  // namespace Trelix6
