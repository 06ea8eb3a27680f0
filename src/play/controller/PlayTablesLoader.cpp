/*
 * Turns the data manager's optional arrays of shared rows into plain vectors of copied rows for
 * play.
 */
#include "play/controller/PlayTablesLoader.h"

#include <memory>
#include <optional>
#include <vector>

#include "data/manager/DataManager.h"
#include "play/world/PlayTables.h"

namespace Trelix6 {

namespace {

// A missing array gives an empty vector. Null rows are dropped, so later rows move up and a row's
// index can differ from its source index.
template <class Row>
std::vector<Row> rowsOf(const std::optional<std::vector<std::shared_ptr<Row>>>& array) {
    std::vector<Row> rows;
    if (!array) return rows;
    rows.reserve(array->size());
    for (const auto& row : *array)
        if (row) rows.push_back(*row);
    return rows;
}

}  // namespace

// Dereferences each collection directly, so the data manager must hold them before this runs.
void PlayTablesLoader::Fill(PlayTables& tables, const DataManager& data) {
    tables.SetBlocks(rowsOf(data.RawBlockDataCollection()->DataArray));
    tables.SetColors(rowsOf(data.RawBlockColorDataCollection()->DataArray));
    tables.SetItems(rowsOf(data.RawItemDataCollection()->DataArray));
    tables.SetInfinityRows(rowsOf(data.RawInfinityStageDataCollection()->DataArray));
    tables.SetBandColors(DataManager::kBlockColorGroup);
}

}  // namespace Trelix6
