/*
 * Lays children out in equal cells. Arrange first settles the column and row counts from the
 * constraint, then measures the block of cells in use, aligns that block inside the padding, and
 * finally turns each child index into a cell and hands it to Place. Child sizes are not consulted;
 * cellSize applies to all.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

void GridLayoutGroup::Arrange(Vec2 size) {
    const int n = static_cast<int>(children_.size());
    if (n == 0) return;
    const float innerW = size.x - static_cast<float>(padding.left + padding.right);
    const float innerH = size.y - static_cast<float>(padding.top + padding.bottom);
    // n cells need only n - 1 gaps, so one gap is added to the inner length: 320 with cells of 100
    // and gaps of 10 gives 330 / 110, which is 3.
    auto fit = [](float inner, float cell, float gap) {
        // A small slack so a row that fits exactly is not lost to rounding.
        return std::max(1, static_cast<int>(std::floor((inner + gap + 0.001f) / (cell + gap))));
    };
    auto ceilDiv = [](int a, int b) { return (a + b - 1) / b; };
    // At least 1, because the count is used as a divisor below.
    const int count = std::max(1, constraintCount);
    int cols = 1, rows = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cols = count;
        rows = ceilDiv(n, cols);
    } else if (constraint == Constraint::FixedRowCount) {
        rows = count;
        cols = ceilDiv(n, rows);
    } else if (startAxis == Axis::Horizontal) {
        cols = fit(innerW, cellSize.x, spacing.x);
        rows = ceilDiv(n, cols);
    } else {
        rows = fit(innerH, cellSize.y, spacing.y);
        cols = ceilDiv(n, rows);
    }
    // The block is only as large as the cells actually used.
    const int usedCols = startAxis == Axis::Horizontal ? std::min(cols, n) : ceilDiv(n, rows);
    // Can be fewer than rows: 5 children with 4 fixed rows, filled horizontally, get 2 columns and
    // so use 3 rows.
    const int usedRows = startAxis == Axis::Horizontal ? ceilDiv(n, cols) : std::min(rows, n);
    const float blockW =
        static_cast<float>(usedCols) * cellSize.x + static_cast<float>(usedCols - 1) * spacing.x;
    const float blockH =
        static_cast<float>(usedRows) * cellSize.y + static_cast<float>(usedRows - 1) * spacing.y;
    const float x0 = static_cast<float>(padding.left) + (innerW - blockW) * AnchorX(childAlignment);
    // The vertical fraction is flipped because offsets here run downwards from the top.
    const float y0 = static_cast<float>(padding.top) + (innerH - blockH) * (1 - AnchorY(childAlignment));
    const bool right = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    const bool lower = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    for (int i = 0; i < n; ++i) {
        int cx = startAxis == Axis::Horizontal ? i % cols : i / rows;
        int cy = startAxis == Axis::Horizontal ? i / cols : i % rows;
        // Mirrors within the used cells: with 3 used columns, column 0 becomes 2, so a part-filled
        // row starts at the right edge.
        if (right) cx = usedCols - 1 - cx;
        if (lower) cy = usedRows - 1 - cy;
        Place(children_[static_cast<size_t>(i)], x0 + static_cast<float>(cx) * (cellSize.x + spacing.x),
              y0 + static_cast<float>(cy) * (cellSize.y + spacing.y), cellSize.x, cellSize.y);
    }
}

}  // namespace engine
