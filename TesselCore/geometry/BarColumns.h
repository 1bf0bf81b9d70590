#pragma once
// Bar columns: positions in the aux bar measured from the key panel's left edge in units of
// the frames' barColumnWidth (one centre key and one gap), as stored in BarItem::column. Column
// c is at bar x c × barColumnWidth + panel x − aux bar x.
//
// When the centre keys collapse to nothing and the gap is 0 a column has no width; then every
// column and range is 0 and snapping leaves a column as it is, so that no position that is not a
// number can reach a stored column.

#include <array>

#include "TesselCore/geometry/KeyboardFrames.h"

namespace tessel::KeyboardGeometry {

// Columns taken from a position are multiples of this.
inline constexpr double barColumnStep = 0.05;
// A column within this many points of a key column's centre snaps to it.
inline constexpr double barSnapDistance = 6;

// A closed range of columns, lower ≤ upper.
struct BarColumnRange {
  double lower = 0;
  double upper = 0;
  bool operator==(const BarColumnRange&) const = default;
};

// The centres of the five key columns (left, three centre, right), in columns.
std::array<double, 5> barKeyColumnCenters(const KeyboardFrames& frames);

// The first key column centre within barSnapDistance of the column, else the column.
double barColumnSnapped(double column, const KeyboardFrames& frames);

// The column at bar x auxX, rounded to barColumnStep.
double barColumn(double auxX, const KeyboardFrames& frames);

// Where a button centre may go: from just right of the emoji button to flush with the bar's
// right end (never reversed).
BarColumnRange barColumnRange(const KeyboardFrames& frames);

// One button width and one key gap, in columns.
double barButtonSpacing(const KeyboardFrames& frames);

} // namespace tessel::KeyboardGeometry
