#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

// Children in cells of one size, row by row from the top-left, `columns` to a row (0: as
// many as fit the group's width, at least one). The block of cells is placed by the child
// alignment; fitToContent sets the group's height to its rows.
class GridLayoutGroup : public LayoutGroup {
public:
    Vector2 cellSize() const { return cell_; }
    void setCellSize(Vector2 s) { cell_ = s; }
    Vector2 spacing() const { return spacing_; }
    void setSpacing(Vector2 s) { spacing_ = s; }
    int columns() const { return columns_; }
    void setColumns(int n) { columns_ = n < 0 ? 0 : n; }

    // The columns used for a group `innerWidth` wide.
    int columnsFor(float innerWidth) const;

protected:
    Vector2 arrange(const std::vector<RectTransform*>& children, Rect inner) override;
    bool fitsWidth() const override { return false; }
    bool fitsHeight() const override { return true; }

private:
    Vector2 cell_{100.0f, 100.0f};
    Vector2 spacing_{0.0f, 0.0f};
    int columns_ = 0;
};

}  // namespace engine
