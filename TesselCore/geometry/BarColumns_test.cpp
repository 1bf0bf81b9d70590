#include "TesselCore/geometry/BarColumns.h"

#include <cmath>

#include <gtest/gtest.h>

namespace tessel {
namespace {

// The default keyboard: metrics 56 / 72 / 49 / 6 and an aux bar 44 high over the panel.
KeyboardFrames standardFrames() {
  KeyboardFrames frames;
  frames.metrics = {56, 72, 49, 6};
  frames.barColumnWidth = 78;
  frames.panelFrame = {{44, 48}, {352, 214}};
  frames.auxFrame = {{44, 4}, {352, 44}};
  return frames;
}

TEST(BarColumns, StandardKeyboardFigures) {
  const KeyboardFrames frames = standardFrames();
  const double expected[] = {0.3590, 1.2564, 2.2564, 3.2564, 4.1538};
  const auto centers = KeyboardGeometry::barKeyColumnCenters(frames);
  for (std::size_t index = 0; index < centers.size(); ++index) {
    EXPECT_NEAR(centers[index], expected[index], 5e-5);
  }
  EXPECT_NEAR(KeyboardGeometry::barColumn(254, frames), 3.25, 1e-12);
  EXPECT_NEAR(KeyboardGeometry::barColumnSnapped(3.25, frames), 3.2564, 5e-5);
  EXPECT_EQ(KeyboardGeometry::barColumnSnapped(3.0, frames), 3.0);
  const auto range = KeyboardGeometry::barColumnRange(frames);
  EXPECT_NEAR(range.lower, 1.2949, 5e-5);
  EXPECT_NEAR(range.upper, 4.1538, 5e-5);
  EXPECT_NEAR(KeyboardGeometry::barButtonSpacing(frames), 0.7949, 5e-5);
}

TEST(BarColumns, ColumnsCountFromThePanelNotTheBar) {
  KeyboardFrames frames = standardFrames();
  frames.auxFrame = {{6, 4}, {728, 44}}; // a two-hands bar reaching 38 points left of the panel
  EXPECT_NEAR(KeyboardGeometry::barColumn(38, frames), 0, 1e-12);
  EXPECT_NEAR(KeyboardGeometry::barColumn(38 + 78 * 2.5, frames), 2.5, 1e-12);
  EXPECT_NEAR(KeyboardGeometry::barColumn(38 + 78 * 1.234, frames), 1.25, 1e-12);
  // A bar too narrow for its buttons gives a range of one column, never a reversed one.
  frames.auxFrame = {{44, 4}, {100, 44}};
  const auto range = KeyboardGeometry::barColumnRange(frames);
  EXPECT_EQ(range.lower, range.upper);
}

TEST(BarColumns, ColumnsWithoutWidthAreZeroAndNeverNotANumber) {
  // Full width over an area too narrow for the centre keys, with no gap: a column is 0 wide.
  for (const double columnWidth : {0.0, -0.0, std::nan(""), 1e-320}) {
    SCOPED_TRACE(columnWidth);
    KeyboardFrames frames = standardFrames();
    frames.metrics = {0, 0, 49, 0};
    frames.barColumnWidth = columnWidth;
    for (const double center : KeyboardGeometry::barKeyColumnCenters(frames)) {
      EXPECT_EQ(center, 0);
    }
    EXPECT_EQ(KeyboardGeometry::barColumn(254, frames), 0);
    EXPECT_EQ(KeyboardGeometry::barColumnSnapped(3.25, frames), 3.25);
    EXPECT_EQ(KeyboardGeometry::barColumnRange(frames), (KeyboardGeometry::BarColumnRange{0, 0}));
    EXPECT_EQ(KeyboardGeometry::barButtonSpacing(frames), 0);
  }
}

} // namespace
} // namespace tessel
