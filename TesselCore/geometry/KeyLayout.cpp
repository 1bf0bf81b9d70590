#include "TesselCore/geometry/KeyLayout.h"

namespace tessel::KeyLayout {
namespace {

constexpr int rows = 4;
constexpr int centerColumns = 3;

// Where each key starts and how long it is, along one axis. frames() and slot() both use these,
// so that slot() agrees with the frames to the last bit.
double centerX(const KeyMetrics& m, int column) {
  return m.sideKeyWidth + m.gap + column * (m.centerKeyWidth + m.gap);
}
double rightX(const KeyMetrics& m) {
  return centerX(m, centerColumns);
}
double rowY(const KeyMetrics& m, int row) {
  return row * (m.keyHeight + m.gap);
}
double enterHeight(const KeyMetrics& m) {
  return 2 * m.keyHeight + m.gap;
}

// Whether v lies in the span [start, start + length) grown by half the gap at both ends, computed
// as Rect::insetBy and Rect::contains compute it for a grown frame.
bool inGrownSpan(double v, double start, double length, double gap) {
  const Rect grown = Rect{{start, 0}, {length, 0}}.insetBy(-gap / 2, 0);
  return v >= grown.minX() && v < grown.maxX();
}

} // namespace

Size panelSize(const KeyMetrics& m) {
  return {2 * m.sideKeyWidth + 3 * m.centerKeyWidth + 4 * m.gap, 4 * m.keyHeight + 3 * m.gap};
}

KeyMetrics fill(const KeyMetrics& m, double width) {
  const double ratio = m.centerKeyWidth > 0 ? m.sideKeyWidth / m.centerKeyWidth : fallbackSideRatio;
  double center = (width - 4 * m.gap) / (2 * ratio + 3);
  if (!(center >= 0)) {
    center = 0;
  }
  return {center * ratio, center, m.keyHeight, m.gap};
}

Frames frames(const KeyMetrics& m) {
  Frames result;
  const double s = m.sideKeyWidth;
  const double c = m.centerKeyWidth;
  const double h = m.keyHeight;
  for (int row = 0; row < rows; ++row) {
    const double y = rowY(m, row);
    result[KeySlot{KeySlot::Left{row}}.ordinal()] = {{0, y}, {s, h}};
    for (int column = 0; column < centerColumns; ++column) {
      result[KeySlot{KeySlot::Center{centerColumns * row + column}}.ordinal()] = {
          {centerX(m, column), y}, {c, h}};
    }
  }
  result[KeySlot{KeySlot::Delete{}}.ordinal()] = {{rightX(m), rowY(m, 0)}, {s, h}};
  result[KeySlot{KeySlot::Space{}}.ordinal()] = {{rightX(m), rowY(m, 1)}, {s, h}};
  result[KeySlot{KeySlot::Enter{}}.ordinal()] = {{rightX(m), rowY(m, 2)}, {s, enterHeight(m)}};
  return result;
}

std::optional<KeySlot> slot(Point point, const KeyMetrics& m) {
  const Size panel = panelSize(m);
  // Written so that a coordinate that is not a number fails every test.
  if (!(point.x >= 0 && point.y >= 0) || point.x > panel.width || point.y > panel.height) {
    return std::nullopt;
  }
  const double s = m.sideKeyWidth;
  const double c = m.centerKeyWidth;
  const double h = m.keyHeight;
  const double g = m.gap;
  // The first match in the order of KeySlot::all(), as a search of the grown frames would find.
  int row = -1;
  for (int candidate = 0; candidate < rows && row < 0; ++candidate) {
    if (inGrownSpan(point.y, rowY(m, candidate), h, g)) {
      row = candidate;
    }
  }
  if (inGrownSpan(point.x, 0, s, g)) {
    return row < 0 ? std::nullopt : std::optional(KeySlot{KeySlot::Left{row}});
  }
  for (int column = 0; column < centerColumns; ++column) {
    if (inGrownSpan(point.x, centerX(m, column), c, g)) {
      return row < 0 ? std::nullopt
                     : std::optional(KeySlot{KeySlot::Center{centerColumns * row + column}});
    }
  }
  if (!inGrownSpan(point.x, rightX(m), s, g)) {
    return std::nullopt;
  }
  if (inGrownSpan(point.y, rowY(m, 0), h, g)) {
    return KeySlot{KeySlot::Delete{}};
  }
  if (inGrownSpan(point.y, rowY(m, 1), h, g)) {
    return KeySlot{KeySlot::Space{}};
  }
  if (inGrownSpan(point.y, rowY(m, 2), enterHeight(m), g)) {
    return KeySlot{KeySlot::Enter{}};
  }
  return std::nullopt;
}

} // namespace tessel::KeyLayout
