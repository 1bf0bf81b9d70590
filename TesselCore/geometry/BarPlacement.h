#pragma once
// Moves one button of the auxiliary bar to a new column without letting it come closer to the
// other button than the spacing.

#include <utility>
#include <vector>

#include "TesselCore/geometry/BarItem.h"

namespace tessel {

struct BarPlacement {
  // The list with the first button of the kind at the wanted column (appended when the list has
  // none). When that is closer than spacing to the first button of the other kind, the button
  // goes spacing away from it, on the wanted side when that lies within range (ends included),
  // else on the other side; when neither fits, or the wanted column is not a finite number,
  // the list comes back unchanged.
  static std::vector<BarItem> place(BarItem::Kind kind, double column,
                                    const std::vector<BarItem>& items,
                                    std::pair<double, double> range, double spacing);
};

} // namespace tessel
