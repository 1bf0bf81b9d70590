#pragma once
// Key sizes in points, from which the whole key panel follows: a left column, three by four
// centre keys and a right column, four rows in all.

#include <optional>

#include "TesselCore/base/JsonFields.h"

namespace tessel {

struct KeyMetrics {
  double sideKeyWidth = 0;   // each key of the left and the right column
  double centerKeyWidth = 0; // each centre key
  double keyHeight = 0;      // one key row
  double gap = 0;            // between neighbouring keys, both ways; none outside the outer keys

  // All four sizes multiplied by the factor.
  KeyMetrics scaled(double factor) const;
  // Widths and gap multiplied by widthFactor; the key height chosen so that the panel height
  // (four rows and three gaps) is multiplied by heightFactor although the gaps follow the width.
  KeyMetrics scaled(double widthFactor, double heightFactor) const;

  bool operator==(const KeyMetrics&) const = default;
};

// JSON: all four sizes required.
template <>
inline constexpr auto jsonFields<KeyMetrics> =
    std::tuple{field("sideKeyWidth", &KeyMetrics::sideKeyWidth),
               field("centerKeyWidth", &KeyMetrics::centerKeyWidth),
               field("keyHeight", &KeyMetrics::keyHeight), field("gap", &KeyMetrics::gap)};

} // namespace tessel
