/*
 * Checks the panel arithmetic against hand-computed frames and against a slower search. Fixed
 * cases pin the size, the frames and the gap boundaries of the standard metrics. A sweep then
 * compares slot() with a search through the grown frames for several metrics, including degenerate
 * ones. The last tests cover refitting to a width and scaling, using panelSize() to confirm the
 * result.
 */
#include "TesselCore/geometry/KeyLayout.h"

#include <cmath>
#include <limits>
#include <set>

#include <gtest/gtest.h>

namespace tessel {
namespace {

// Gives a panel of 2 × 56 + 3 × 72 + 4 × 6 = 352 by 4 × 49 + 3 × 6 = 214.
constexpr KeyMetrics standard{56, 72, 49, 6};
const double nan = std::nan("");

// Turns a slot into text so that a failed comparison names the ordinal.
std::string describe(const std::optional<KeySlot>& slot) {
  if (!slot) {
    return "none";
  }
  return "slot " + std::to_string(slot->ordinal());
}

// Indices run row by row, three to a row: 4 is the middle key of the second row.
KeySlot center(int index) {
  return {KeySlot::Center{index}};
}
KeySlot left(int row) {
  return {KeySlot::Left{row}};
}

TEST(KeyLayout, StandardPanelAndFrames) {
  EXPECT_EQ(KeyLayout::panelSize(standard), (Size{352, 214}));
  // For centre 4, x is 56 + 6 + 78 = 140 and y is 49 + 6 = 55. Enter spans two rows and the gap
  // between them, 2 × 49 + 6 = 104.
  const auto frames = KeyLayout::frames(standard);
  const struct {
    KeySlot slot;
    Rect frame;
  } cases[] = {
      {left(0), {{0, 0}, {56, 49}}},
      {left(3), {{0, 165}, {56, 49}}},
      {center(0), {{62, 0}, {72, 49}}},
      {center(4), {{140, 55}, {72, 49}}},
      {center(11), {{218, 165}, {72, 49}}},
      {{KeySlot::Delete{}}, {{296, 0}, {56, 49}}},
      {{KeySlot::Space{}}, {{296, 55}, {56, 49}}},
      {{KeySlot::Enter{}}, {{296, 110}, {56, 104}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(describe(c.slot));
    EXPECT_EQ(frames[c.slot.ordinal()], c.frame);
  }
  // Frames are looked up by ordinal, so all() must list the slots in ordinal order.
  for (std::size_t index = 0; index < KeySlot::count; ++index) {
    EXPECT_EQ(KeySlot::all()[index].ordinal(), index);
  }
}

TEST(KeyLayout, SlotAtEdgesAndGaps) {
  // Boundaries lie in the middle of the gaps: centre 0 ends at 134 and centre 1 starts at 140, so
  // 137 is the first x of centre 1. Likewise 52 parts the top two rows, 107 parts space from
  // enter, and 293 parts centre 11 from enter.
  const struct {
    Point point;
    std::optional<KeySlot> slot;
  } cases[] = {
      {{352, 214}, KeySlot{KeySlot::Enter{}}}, // the panel's far corner belongs to the panel
      {{0, 0}, left(0)},
      {{-0.5, 10}, std::nullopt},
      {{10, 214.5}, std::nullopt},
      {{352.5, 10}, std::nullopt},
      {{nan, 10}, std::nullopt},
      {{10, nan}, std::nullopt},
      {{136.999, 20}, center(0)}, // left of the middle of the gap between centre 0 and 1
      {{137, 20}, center(1)},     // from the middle on
      {{100, 51.999}, center(0)}, // above the middle of the gap below the top row
      {{100, 52}, center(3)},
      {{352, 0}, KeySlot{KeySlot::Delete{}}},
      {{352, 106.999}, KeySlot{KeySlot::Space{}}},
      {{352, 107}, KeySlot{KeySlot::Enter{}}},
      {{0, 214}, left(3)},
      {{293, 214}, KeySlot{KeySlot::Enter{}}},
      {{292.999, 214}, center(11)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
    EXPECT_EQ(describe(KeyLayout::slot(c.point, standard)), describe(c.slot));
  }
}

// The search the arithmetic replaces: every frame grown by half a gap, in the order of all().
std::optional<KeySlot> searchedSlot(Point point, const KeyMetrics& metrics) {
  const Size panel = KeyLayout::panelSize(metrics);
  // Comparisons with NaN are false, so the range tests would let it through; hence the explicit
  // isnan() checks.
  if (point.x < 0 || point.y < 0 || point.x > panel.width || point.y > panel.height ||
      std::isnan(point.x) || std::isnan(point.y)) {
    return std::nullopt;
  }
  const auto frames = KeyLayout::frames(metrics);
  // The first match wins, which matters where grown frames overlap, as they do with the negative
  // side width below.
  for (std::size_t index = 0; index < KeySlot::count; ++index) {
    if (frames[index].insetBy(-metrics.gap / 2, -metrics.gap / 2).contains(point)) {
      return KeySlot::all()[index];
    }
  }
  return std::nullopt;
}

// Grid points every `step` and every grown frame edge with its two neighbouring doubles.
std::set<double> probes(double low, double high, double step, const std::set<double>& edges) {
  std::set<double> values;
  for (double v = low; v <= high; v += step) {
    values.insert(v);
  }
  for (const double edge : edges) {
    values.insert(edge);
    // The closest doubles on either side of an edge reveal a wrong choice between an inclusive and
    // an exclusive comparison, which the coarse grid would miss. The set drops repeated values.
    values.insert(std::nextafter(edge, -1e9));
    values.insert(std::nextafter(edge, 1e9));
  }
  return values;
}

TEST(KeyLayout, SlotAgreesWithSearchOfGrownFramesEverywhere) {
  const KeyMetrics metricsCases[] = {
      standard,
      {40.5, 60.25, 45, 5},
      {52.93, 68.05, 46.5, 6.1}, // sizes that are not exact in binary
      {56, 72, 49, 0},
      {0, 72, 49, 6},
      {56, 0, 49, 6},
      {56, 72, 49, -4}, // keys that overlap their neighbours' gaps
      {-10, 72, 49, 6}, // a negative width covers its standardised span
  };
  for (const auto& metrics : metricsCases) {
    SCOPED_TRACE(testing::Message() << metrics.sideKeyWidth << "/" << metrics.centerKeyWidth << "/"
                                    << metrics.keyHeight << "/" << metrics.gap);
    std::set<double> xEdges;
    std::set<double> yEdges;
    const Size panel = KeyLayout::panelSize(metrics);
    // The panel's own limits are edges too, since slot() rejects points beyond them even where a
    // grown frame reaches further.
    xEdges.insert({0, panel.width});
    yEdges.insert({0, panel.height});
    for (const Rect& frame : KeyLayout::frames(metrics)) {
      const Rect grown = frame.insetBy(-metrics.gap / 2, -metrics.gap / 2);
      xEdges.insert({grown.minX(), grown.maxX()});
      yEdges.insert({grown.minY(), grown.maxY()});
    }
    // Starting 8 points outside the panel also covers the points that must yield no slot.
    const auto xs = probes(-8, panel.width + 8, 1, xEdges);
    const auto ys = probes(-8, panel.height + 8, 1, yEdges);
    int mismatches = 0;
    for (const double x : xs) {
      for (const double y : ys) {
        const auto expected = searchedSlot({x, y}, metrics);
        const auto found = KeyLayout::slot({x, y}, metrics);
        // The counter rises only on a mismatch. Five are described to keep the output short, but
        // all are counted for the final check.
        if (found != expected && ++mismatches <= 5) {
          ADD_FAILURE() << "at " << x << "," << y << ": " << describe(found) << ", searched "
                        << describe(expected);
        }
      }
    }
    EXPECT_EQ(mismatches, 0);
  }
}

TEST(KeyLayout, FillRefitsBothWidthsToTheWidth) {
  // A width of 20 leaves 20 - 24 = -4 for the keys, so both widths become 0. Without a positive
  // centre width the ratio 0.78 is assumed, giving a centre of 328 / (2 × 0.78 + 3) = 328 / 4.56.
  const struct {
    const char* name;
    KeyMetrics metrics;
    double width;
    KeyMetrics expected;
  } cases[] = {
      {"same width", standard, 352, standard},
      {"below four gaps", standard, 20, {0, 0, 49, 6}},
      {"not a number", standard, nan, {0, 0, 49, 6}},
      {"no centre width", {30, 0, 49, 6}, 352, {0.78 * 328 / 4.56, 328 / 4.56, 49, 6}},
      {"negative centre width", {30, -5, 49, 6}, 352, {0.78 * 328 / 4.56, 328 / 4.56, 49, 6}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const KeyMetrics filled = KeyLayout::fill(c.metrics, c.width);
    EXPECT_EQ(filled.keyHeight, c.expected.keyHeight);
    EXPECT_EQ(filled.gap, c.expected.gap);
    // Zero widths are exact, while refitted ones carry rounding. The panel width is not compared
    // in the zero case, as the gaps alone still take 24.
    if (c.expected.centerKeyWidth > 0) {
      EXPECT_NEAR(filled.centerKeyWidth, c.expected.centerKeyWidth, 1e-9);
      EXPECT_NEAR(filled.sideKeyWidth, c.expected.sideKeyWidth, 1e-9);
      EXPECT_NEAR(KeyLayout::panelSize(filled).width, c.width, 1e-9);
    } else {
      EXPECT_EQ(filled.centerKeyWidth, 0);
      EXPECT_EQ(filled.sideKeyWidth, 0);
    }
  }
  // The ratio of the metrics is kept.
  const KeyMetrics wider = KeyLayout::fill(standard, 402);
  EXPECT_NEAR(wider.sideKeyWidth / wider.centerKeyWidth, 56.0 / 72, 1e-12);
  EXPECT_NEAR(KeyLayout::panelSize(wider).width, 402, 1e-9);
}

TEST(KeyMetrics, ScaledByWidthAndHeightKeepsThePanelHeightFactor) {
  EXPECT_EQ(standard.scaled(1, 1), standard);
  const KeyMetrics wide = standard.scaled(2, 1);
  // The gaps grow from 18 to 36 in total, so the keys shrink to (214 - 36) / 4 = 44.5 to hold the
  // height at 214.
  EXPECT_EQ(wide, (KeyMetrics{112, 144, 49 - 0.75 * 6, 12}));
  EXPECT_EQ(KeyLayout::panelSize(wide).height, 214);
  const KeyMetrics tall = standard.scaled(0.5, 1.5);
  // Here the gaps shrink to 9 in total, and the keys become (321 - 9) / 4 = 78 high.
  EXPECT_EQ(KeyLayout::panelSize(tall).height, 214 * 1.5);
  EXPECT_EQ(tall.gap, 3);
  EXPECT_EQ(standard.scaled(2), (KeyMetrics{112, 144, 98, 12}));
}

} // namespace
} // namespace tessel
