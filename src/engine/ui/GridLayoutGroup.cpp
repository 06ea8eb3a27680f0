/*
 * Settles the column count first, then aligns the block of cells as a whole and places each child
 * by its index.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

int GridLayoutGroup::columnsFor(float innerWidth) const {
    if (columns_ > 0) return columns_;
    const float step = cell_.x + spacing_.x;
    if (step <= 0.0f) return 1;
    // A row of n cells has n - 1 gaps, so one more spacing makes the division even: width 320,
    // cell 100, spacing 10 gives 330 / 110 = 3. The 0.001 keeps rounding from losing a column that
    // fits exactly.
    return std::max(1, static_cast<int>(std::floor((innerWidth + spacing_.x + 0.001f) / step)));
}

Vector2 GridLayoutGroup::arrange(const std::vector<RectTransform*>& children, Rect inner) {
    const int n = static_cast<int>(children.size());
    // No more columns than children, so a short single row is aligned by its real width.
    const int cols = std::min(columnsFor(inner.width), std::max(n, 1));
    // Rounds up: 7 children in 3 columns take 3 rows.
    const int rows = n == 0 ? 0 : (n + cols - 1) / cols;
    const Vector2 used{cols * cell_.x + (cols - 1) * spacing_.x,
                       rows == 0 ? 0.0f : rows * cell_.y + (rows - 1) * spacing_.y};
    const float x0 = alignOffsetX(used.x, inner.width);
    const float y0 = alignOffsetY(used.y, inner.height);
    for (int i = 0; i < n; ++i) {
        const int c = i % cols, r = i / cols;
        place(*children[static_cast<std::size_t>(i)], inner, x0 + c * (cell_.x + spacing_.x),
              y0 + r * (cell_.y + spacing_.y), cell_);
    }
    return used;
}

}  // namespace engine
