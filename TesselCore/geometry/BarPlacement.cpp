/*
 * Works out a free column for one button against the first button of the other kind, then writes
 * it into a copy of the list, leaving the caller's list untouched.
 */
#include "TesselCore/geometry/BarPlacement.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace tessel {

std::vector<BarItem> BarPlacement::place(BarItem::Kind kind, double column,
                                         const std::vector<BarItem>& items,
                                         std::pair<double, double> range, double spacing) {
  // A column that is no number would be stored in the settings as it is.
  if (!std::isfinite(column)) {
    return items;
  }
  const double lowest = range.first;
  const double highest = range.second;
  const auto within = [&](double x) { return x >= lowest && x <= highest; };
  const auto other =
      std::ranges::find_if(items, [&](const BarItem& item) { return item.kind != kind; });
  double placed = column;
  // Only a column that is too close is tested against the range; one far enough away is kept even
  // outside it.
  if (other != items.end() && std::abs(other->column - column) < spacing) {
    const double x = other->column;
    // Other button at 0.5, wanted 0.52, spacing 0.1: the same side is 0.6, the opposite 0.4. An
    // equal column counts as the right side.
    const double sameSide = column < x ? x - spacing : x + spacing;
    const double oppositeSide = column < x ? x + spacing : x - spacing;
    if (within(sameSide)) {
      placed = sameSide;
    } else if (within(oppositeSide)) {
      placed = oppositeSide;
    } else {
      return items;
    }
  }
  std::vector<BarItem> result = items;
  const auto own =
      std::ranges::find_if(result, [&](const BarItem& item) { return item.kind == kind; });
  if (own != result.end()) {
    own->column = placed;
  } else {
    result.push_back(BarItem{kind, placed});
  }
  return result;
}

} // namespace tessel
