#pragma once
// One step that the panel placement took to make the keyboard fit.

#include <variant>

namespace tessel {

struct PlacementAdjustment {
  // The right margin (from the panel's own side) was reduced to `to`.
  struct RightMarginReduced {
    double to = 0;
    bool operator==(const RightMarginReduced&) const = default;
  };
  // The bottom margin was reduced to `to`.
  struct BottomMarginReduced {
    double to = 0;
    bool operator==(const BottomMarginReduced&) const = default;
  };
  // The aux bar height was reduced to `to`.
  struct AuxReduced {
    double to = 0;
    bool operator==(const AuxReduced&) const = default;
  };
  // The safe-area inset at the bottom was given up.
  struct SafeBottomIgnored {
    bool operator==(const SafeBottomIgnored&) const = default;
  };

  std::variant<RightMarginReduced, BottomMarginReduced, AuxReduced, SafeBottomIgnored> value;

  bool operator==(const PlacementAdjustment&) const = default;
};

} // namespace tessel
