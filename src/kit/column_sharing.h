#pragma once
// How a grid's columns share its width, at any window size and scale (all
// in logical pixels). A number is never cut: a column of numbers is never
// narrower than its widest figure. When the grid is narrow, the text
// columns give way first, down to their floor, then the number columns
// down to their figures; what still does not fit is left to the
// horizontal scroll bar. When it is wide, the text columns take the room
// first, up to kTextGrowth times their width, and the rest is shared by
// all columns that grow in proportion to their widths.

#include <QString>
#include <functional>
#include <vector>

enum class ColumnRole {
    Fixed,  // keeps its width (the row labels; 0 for a hidden column)
    Number, // figures that must show whole
    Text,   // free text, which may be cut and gives way first
};

struct ColumnNeed {
    ColumnRole role = ColumnRole::Fixed;
    int width = 0;   // the width the column is laid out with when there is room
    int minimum = 0; // never narrower (raised to width for a fixed column)
};

// How many times its width a text column grows before the others do.
inline constexpr int kTextGrowth = 3;

// The column widths for a grid `available` pixels wide; their sum is
// `available` unless the minimums do not fit.
std::vector<int> ShareColumnWidths(const std::vector<ColumnNeed>& columns, int available);

// Measures a text in the grid's font, in logical pixels.
using TextWidthFunction = std::function<int(const QString&)>;

// A column's need with its minimum measured: a number column's widest
// figure or its header, whichever is wider; a text column's header or a
// few characters; a fixed column's width or its widest label.
ColumnNeed MeasuredColumnNeed(ColumnRole role, int width, const QString& widest,
                              const QString& header, const TextWidthFunction& textWidth);
