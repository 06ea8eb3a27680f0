#pragma once

// Stage maps built by hand for tests: 11 columns (or as many as asked) and any number of
// rows, cells placed one by one.

#include <array>
#include <initializer_list>
#include <memory>
#include <string>

#include "data/maps/StageMapData.h"

namespace trelix::test {

class StageMapBuilder {
public:
    static constexpr int kColumns = 11;

    explicit StageMapBuilder(int rows = 13, std::string stageID = "test", int columns = kColumns) : columns_(columns) {
        map->StageID = std::move(stageID);
        map->TheBlockDatas.emplace(columns, rows);
    }
    // A brick of kind `id` at (column, row); DataObjectIndex is the cell's position.
    StageMapBuilder& put(int c, int r, const std::string& id, int hp, const std::string& color = "BKC001") {
        auto made = cell(id, c, r, hp, color);
        made->DataObjectIndex = r * columns_ + c;
        return place(c, r, std::move(made));
    }
    // A cell made by the test, stored at (column, row) whatever it says of itself.
    StageMapBuilder& place(int c, int r, std::shared_ptr<Trelix6::StageMapBlockData> made) {
        (*map->TheBlockDatas)(c, r) = std::move(made);
        return *this;
    }

    // A cell of kind `id` naming (column, row) as its place.
    static std::shared_ptr<Trelix6::StageMapBlockData> cell(const std::string& id, int c, int r, int hp,
                                                           const std::string& color) {
        auto made = std::make_shared<Trelix6::StageMapBlockData>();
        made->DataID = id;
        made->HorzIndex = c;
        made->VertIndex = r;
        made->HealthPoint = hp;
        made->BlockColorID = color;
        return made;
    }

    std::shared_ptr<Trelix6::StageMapData> map = std::make_shared<Trelix6::StageMapData>();

private:
    int columns_;
};

// A brick for MapOf: its kind, column, row and hit points.
struct Brick {
    const char* kind;
    int column, row, hp;
};

// A map of the board's size with the given bricks, numbered in the order given.
inline std::shared_ptr<Trelix6::StageMapData> MapOf(std::initializer_list<Brick> bricks, int rows = 13,
                                                    const std::string& color = "BKC002",
                                                    std::string stageID = "test") {
    StageMapBuilder builder(rows, std::move(stageID));
    int index = 0;
    for (const Brick& b : bricks) {
        auto made = StageMapBuilder::cell(b.kind, b.column, b.row, b.hp, color);
        made->DataObjectIndex = index++;
        builder.place(b.column, b.row, std::move(made));
    }
    return builder.map;
}

// As MapOf, every brick of kind BLK001, given as (column, row, hit points).
inline std::shared_ptr<Trelix6::StageMapData> MapWith(std::initializer_list<std::array<int, 3>> bricks,
                                                      int rows = 13, const std::string& color = "BKC002") {
    StageMapBuilder builder(rows);
    int index = 0;
    for (const auto& [c, r, hp] : bricks) {
        auto made = StageMapBuilder::cell("BLK001", c, r, hp, color);
        made->DataObjectIndex = index++;
        builder.place(c, r, std::move(made));
    }
    return builder.map;
}

}  // namespace trelix::test
