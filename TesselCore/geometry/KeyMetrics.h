#pragma once
// Key sizes in points, from which the whole key panel follows: a left column, three by four
// centre keys and a right column, four rows in all.

#include <optional>

#include "TesselCore/base/Json.h"

namespace tessel {

struct KeyMetrics {
  double sideKeyWidth = 0;   // each key of the left and the right column
  double centerKeyWidth = 0; // each centre key
  double keyHeight = 0;      // one key row
  double gap = 0;            // between neighbouring keys, both ways; none outside the outer keys

  // All four sizes multiplied by the factor.
  KeyMetrics scaled(double factor) const;

  // JSON: {"sideKeyWidth", "centerKeyWidth", "keyHeight", "gap"}, all four required numbers.
  static std::optional<KeyMetrics> fromJson(const Json& json);
  Json toJson() const;

  bool operator==(const KeyMetrics&) const = default;
};

} // namespace tessel
